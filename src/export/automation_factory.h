#pragma once

#include "export/presentation_automation.h"

// Creates the automation object the program drives for a program identifier. The .pptx
// engine, which opens its result with the desktop's program, stands in for
// "PowerPoint.Application" unless a test installs a factory of its own.
std::unique_ptr<TPptApplication> CreateAutomationObject(const QString &ProgId);
// An empty factory restores the engine.
void SetAutomationFactory(TAutomationFactory factory);
