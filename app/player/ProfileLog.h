// Where refused player files and failed profile operations are told: the
// engine's refusal log (stderr too without a log file), or stderr while no
// engine exists.
#pragma once

void LogProfileError(const char* format, ...) __attribute__((format(printf, 1, 2)));
