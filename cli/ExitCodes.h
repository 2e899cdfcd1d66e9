#pragma once

// How `tamsel convert`, `tamsel probe` and `tamsel disc` end, beyond 0 for done; a termination
// signal ends them with 128 plus its number, as a shell reports it.
enum ExitCode {
    kStepFailed = 1,         // a step failed, or was refused before it began
    kUsageError = 2,         // the command line cannot be obeyed
    kUnansweredQuestion = 3, // a question the windows ask, and no --yes to answer it
};
