// The org.mpris.MediaPlayer2.Player interface. The player plays or is stopped (it has no pause),
// plays a file from its start to its end (no seeking) at its own rate, and knows the one track it
// plays.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

namespace talvero {

class MprisService;

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ HasEntries)
    Q_PROPERTY(bool CanGoPrevious READ HasEntries)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ Never)
    Q_PROPERTY(bool CanControl READ Always)

  public:
    explicit MprisPlayerAdaptor(MprisService* service);

    QString PlaybackStatus() const;
    double Rate() const { return 1.0; }
    void SetRate(double) {}
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double fraction);
    qlonglong Position() const { return 0; }
    bool HasEntries() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool Always() const { return true; }
    bool Never() const { return false; }

  public slots:
    void Next();
    void Previous();
    // Pause stops: the player has no pause.
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // Without seeking or opening URIs these are the interface's "no effect" calls.
    void Seek(qlonglong Offset) { (void)Offset; }
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
        (void)TrackId;
        (void)Position;
    }
    void OpenUri(const QString& Uri) { (void)Uri; }

  signals:
    void Seeked(qlonglong Position);

  private:
    MprisService* service_;
};

}  // namespace talvero
