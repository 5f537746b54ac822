#pragma once

#include <QString>

#include <optional>

// The highest step number in the capture saved last in the folder: the one whose edit record
// was written last. None when the folder holds no edit record; a record that cannot be read
// raises TAppError naming its problem.
std::optional<int> HighestStepOfLastCapture(const QString &AFolder);
