#pragma once
// The program after its application object is made: the windows of the
// later parts installed, the start procedure, then the windows it opened for
// as long as one of them is open. The program's `main` makes the application
// and the dialogs and calls Run; a test can run the same road with scripted
// dialogs.

namespace levbook {

// Installs the makers and command bodies of every part of the program, puts
// the program's end in place of End's default, runs the start procedure and
// then the event loop while a window is open. Answers the exit status. Both
// ways out, End (File > Exit, the logon window's Exit, Abort in an error
// report) and the close of the last window, pass through the same end:
// every window destroyed and the single-instance lock given up while Qt
// still runs, so that nothing of Qt is left for the exit handlers.
int Run();

}  // namespace levbook
