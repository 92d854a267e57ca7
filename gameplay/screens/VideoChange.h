// The title menu's video change: the open-file dialog for another background
// video, then the old video replaced by the chosen one, stopped at its start.
#pragma once

// Runs the whole change; a cancelled or failed dialog shows an error box and
// leaves the current video as it is.
void changeBackgroundVideo();
