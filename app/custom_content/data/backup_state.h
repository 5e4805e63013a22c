#pragma once

// Which exports of the backup dialog have been saved in this showing of it.
struct BackupState {
    bool localAudio = false;
    bool podcast = false;
    bool radio = false;

    bool operator==(const BackupState&) const = default;
};
