/*
 * Reads a variant value as a plain number, boolean or string; a held type the reader does not
 * accept ends in TypeMismatch, which throws.
 */
#include "export/presentation_automation.h"

#include "base/app_error.h"

namespace {
[[noreturn]] void TypeMismatch()
{
    throw TAppError(QStringLiteral("型が一致しません。"));
}
} // namespace

double AutomationNumber(const TAutomationValue &value)
{
    if (const auto *v = std::get_if<std::int8_t>(&value))
        return *v;
    if (const auto *v = std::get_if<std::int32_t>(&value))
        return *v;
    if (const auto *v = std::get_if<float>(&value))
        return *v;
    if (const auto *v = std::get_if<double>(&value))
        return *v;
    // Only bool and QString get here: neither counts as a number, and text is not parsed, so "12"
    // raises too.
    TypeMismatch();
}

bool AutomationBool(const TAutomationValue &value)
{
    if (const auto *v = std::get_if<bool>(&value))
        return *v;
    if (std::holds_alternative<QString>(value))
        TypeMismatch();
    return AutomationNumber(value) != 0;
}

QString AutomationString(const TAutomationValue &value)
{
    if (const auto *v = std::get_if<QString>(&value))
        return *v;
    TypeMismatch();
}
