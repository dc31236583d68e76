#pragma once
// The downloader window's control and command ids. They are fixed: the main
// program posts the command ids to a running downloader.

namespace pulldock_id {

enum : int {
    About = 16, // "&About Pulldock..." on the window's own menu
    ProgressLine = 1001,
    StatusLine = 1002,
    EditSecuritiesList = 1004,
    Help = 1007,
    DownloadLatest = 1008,
    LogList = 1009,
    GetContinuously = 1010,
    LatestAtStartup = 1011,
    CloseAfterLatest = 1012,
    Minutes = 1013,
    StopLatest = 1014,
    GetEveryLabel = 1015,
    MinutesLabel = 1016,
    UpdateAfterLatest = 1017,
    UpdateAfterEndOfDay = 1018,
    WhichSecuritiesGroup = 1019,
    Title = 1020,
    EndOfDayGroup = 1021,
    LatestGroup = 1022,
    BetweenTimes = 1032,
    StopEndOfDay = 1044,
    DownloadEndOfDay = 1000,
    DownloadAndUpdate = 32769,
    EditListDownloadAndUpdate = 32770,
};

} // namespace pulldock_id
