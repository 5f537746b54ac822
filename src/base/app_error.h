#pragma once

#include <QString>
#include <stdexcept>

// Errors carry the text the user sees; the application's error report shows it.
class TAppError : public std::runtime_error
{
public:
    explicit TAppError(const QString &text)
        : std::runtime_error(text.toStdString())
        , FText(text)
    {
    }
    const QString &Text() const { return FText; }

private:
    QString FText;
};
