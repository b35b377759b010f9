/*
 * Passes D-Bus property reads and player calls on to the MprisService; every getter here goes
 * through View(), which first looks for changes, so a mere read can send PropertiesChanged.
 */
#include "ui/qt/mpris_player_adaptor.h"

#include <cmath>

#include "ui/qt/mpris_service.h"

namespace talvero {

// As the parent, the service deletes this adaptor and exports its interface when registered on the
// bus.
MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisPlayerAdaptor::PlaybackStatus() const {
    return service_->View().playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MprisPlayerAdaptor::Metadata() const {
    return service_->View().metadata;
}

double MprisPlayerAdaptor::Volume() const {
    return service_->View().volume;
}

void MprisPlayerAdaptor::SetVolume(double fraction) {
    // std::clamp would let NaN through to lround, which has no defined result for it.
    if (std::isnan(fraction)) return;  // names no step
    service_->SetVolume(fraction);
}

bool MprisPlayerAdaptor::HasEntries() const {
    return service_->View().hasEntries;
}

bool MprisPlayerAdaptor::CanPlay() const {
    return service_->View().canPlay;
}

// What plays can be paused, and Pause stops it.
bool MprisPlayerAdaptor::CanPause() const {
    return service_->View().playing;
}

void MprisPlayerAdaptor::Next() {
    service_->Next();
}

void MprisPlayerAdaptor::Previous() {
    service_->Previous();
}

void MprisPlayerAdaptor::Pause() {
    service_->Pause();
}

void MprisPlayerAdaptor::PlayPause() {
    service_->PlayPause();
}

void MprisPlayerAdaptor::Stop() {
    service_->Stop();
}

void MprisPlayerAdaptor::Play() {
    service_->Play();
}

}  // namespace talvero
