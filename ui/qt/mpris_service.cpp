#include "ui/qt/mpris_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <string>

#include "engine/player_state.h"
#include "ui/window_state.h"
#include "platform/debug_output.h"
#include "playlist/path_names.h"
#include "playlist/playlist.h"
#include "resources/resource_ids.h"
#include "ui/dialog_commands.h"
#include "ui/main_dialog.h"
#include "ui/now_playing.h"
#include "ui/play_choice.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_player_adaptor.h"
#include "ui/qt/mpris_root_adaptor.h"
#include "ui/track_skipping.h"
#include "ui/volume_fraction.h"

namespace talvero {
namespace {

const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.talvero");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

QString StatusText(bool playing) {
    return playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

// Paths are the file system's bytes; Qt decodes them as it does for the list box.
QVariantMap MetadataOf(const std::string& path, int trackSerial) {
    QString decoded = QFile::decodeName(path.c_str());
    QVariantMap metadata;
    // Outside /org/mpris, which MPRIS reserves for its own paths.
    metadata.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(QStringLiteral("/talvero/track/%1").arg(trackSerial))));
    metadata.insert(QStringLiteral("xesam:title"),
                    QFile::decodeName(ExtractFileName(path.c_str()).c_str()));
    metadata.insert(QStringLiteral("xesam:url"),
                    QString::fromLatin1(QUrl::fromLocalFile(decoded).toEncoded()));
    return metadata;
}

}  // namespace

MprisService::MprisService(MainWindow& window) : window_(window) {
    // What the window shows at start is the first state, not a change.
    AnnounceChanges();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        platform::WriteDebugText("TALVERO MPRIS: no session bus, the desktop's controls are off\n");
        return;
    }
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    if (!bus.registerObject(kObjectPath, this)) {
        platform::WriteDebugText("TALVERO MPRIS: the object path is taken\n");
        return;
    }
    busName_ = kBusName;
    // A second running player takes a name of its own, as the MPRIS naming rule allows.
    if (!bus.registerService(busName_)) {
        busName_ = kBusName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bus.registerService(busName_)) {
            platform::WriteDebugText("TALVERO MPRIS: no bus name could be taken\n");
            bus.unregisterObject(kObjectPath);
            return;
        }
    }
    registered_ = true;
    // The window's tick is where the player's state changes become visible (a track ended, the
    // next one requested), so the announcements follow it.
    connect(&window, &MainWindow::TimerTicked, this, &MprisService::AnnounceChanges);
}

MprisService::~MprisService() {
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(busName_);
    bus.unregisterObject(kObjectPath);
}

platform::DialogHandle MprisService::Dialog() {
    return window_.Handle();
}

void MprisService::Raise() {
    if (window_.isMinimized()) window_.showNormal();
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void MprisService::Quit() {
    window_.close();
}

void MprisService::Play() {
    if (!IsPlayingOrAboutTo()) PlayChosenTrack(Dialog());
    AnnounceChanges();
}

void MprisService::PlayPause() {
    if (IsPlayingOrAboutTo()) {
        HandleMainDialogCommand(Dialog(), ID_STOP);
    } else {
        PlayChosenTrack(Dialog());
    }
    AnnounceChanges();
}

void MprisService::Pause() {
    if (IsPlayingOrAboutTo()) HandleMainDialogCommand(Dialog(), ID_STOP);
    AnnounceChanges();
}

void MprisService::Stop() {
    HandleMainDialogCommand(Dialog(), ID_STOP);
    AnnounceChanges();
}

void MprisService::Next() {
    PlayNextEntry(Dialog());
    AnnounceChanges();
}

void MprisService::Previous() {
    PlayPreviousEntry();
    AnnounceChanges();
}

void MprisService::SetVolume(double fraction) {
    talvero::SetVolume(VolumeFromFraction(fraction));
    AnnounceChanges();
}

const MprisPlayerView& MprisService::View() {
    AnnounceChanges();
    return announced_;
}

void MprisService::AnnounceChanges() {
    std::string path = IsPlayingOrAboutTo() ? NowPlayingPath() : std::string();
    // Loop over a stored playlist before anything was played asks again and again for the empty
    // path, which never plays.
    bool playing = !path.empty();
    // Each track started gets a new id, a replay of the one that ended included only when the
    // player stopped in between.
    bool newTrack = playing && (!announced_.playing || path != announcedPath_);
    if (newTrack) trackSerial_++;

    MprisPlayerView view;
    view.playing = playing;
    if (playing) view.metadata = MetadataOf(path, trackSerial_);
    view.volume = VolumeAsFraction(g_volume);
    view.hasEntries = EntryCount() > 0;
    view.canPlay = ChooseTrackToResume().kind != TrackKind::Nothing;

    QVariantMap changed;
    if (view.playing != announced_.playing) {
        changed.insert(QStringLiteral("PlaybackStatus"), StatusText(view.playing));
        // Pause stops what plays; stopped, there is nothing to pause.
        changed.insert(QStringLiteral("CanPause"), view.playing);
    }
    if (newTrack || view.playing != announced_.playing) {
        changed.insert(QStringLiteral("Metadata"), view.metadata);
    }
    if (view.volume != announced_.volume) changed.insert(QStringLiteral("Volume"), view.volume);
    if (view.hasEntries != announced_.hasEntries) {
        changed.insert(QStringLiteral("CanGoNext"), view.hasEntries);
        changed.insert(QStringLiteral("CanGoPrevious"), view.hasEntries);
    }
    if (view.canPlay != announced_.canPlay) changed.insert(QStringLiteral("CanPlay"), view.canPlay);
    announced_ = view;
    announcedPath_ = path;
    if (changed.isEmpty() || !registered_) return;

    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace talvero
