// MPRIS 2 on the session bus: the desktop's player controls and media keys reach the player
// through it. The D-Bus calls arrive on the user-interface thread (Qt's event loop) and take the
// same commands as the window; what the controls show is the player's state, announced with
// PropertiesChanged whenever it differs from what was last announced.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <string>

#include "platform/dialog_controls.h"

namespace talvero {

class MainWindow;

// The Player interface's properties that change while the program runs.
struct MprisPlayerView {
    bool playing = false;
    QVariantMap metadata;  // empty while nothing plays
    double volume = 0;
    bool hasEntries = false;  // Next and Previous have an entry to go to
    bool canPlay = false;     // Play would start a track
};

class MprisService : public QObject {
    Q_OBJECT

  public:
    // Offers the window on the session bus. Without a bus the program goes on without it, and
    // only TALVERO_DEBUG makes that visible.
    explicit MprisService(MainWindow& window);
    ~MprisService() override;

    void Raise();
    // As the window's close box.
    void Quit();
    // While stopped: the selected row's entry, else the track that played last, else the first
    // entry (ui/play_choice.h). While playing nothing, as MPRIS asks.
    void Play();
    // The player has no pause: stopping is how it pauses, and playing again is how it resumes.
    void PlayPause();
    void Pause();
    void Stop();
    void Next();
    void Previous();
    void SetVolume(double fraction);

    // What the Player interface shows, brought up to date (and announced) first.
    const MprisPlayerView& View();

  private:
    // Announces the properties that differ from the last announcement.
    void AnnounceChanges();
    MprisPlayerView ReadView();
    platform::DialogHandle Dialog();

    MainWindow& window_;
    bool registered_ = false;
    QString busName_;
    MprisPlayerView announced_;
    std::string announcedPath_;
    int trackSerial_ = 0;  // names each track started, for mpris:trackid
};

}  // namespace talvero
