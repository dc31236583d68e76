/*
 * Runs the closing steps in a fixed order; the first refused question ends the sequence and skips
 * the questions after it.
 */
#include "app/close_sequence.h"

bool RunCloseSequence(CloseSteps& steps, bool mayRefuse)
{
    if (mayRefuse && (!steps.SaveModifiedCharts() || !steps.AskToCloseWatchList() || !steps.AskToClosePortfolioManager()))
        return false;
    steps.TellDownloaderToQuit();
    steps.SaveState();
    steps.CloseModelessWindows();
    steps.WriteFilesAtClose();
    return true;
}
