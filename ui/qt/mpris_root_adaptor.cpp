#include "ui/qt/mpris_root_adaptor.h"

#include "ui/qt/mpris_service.h"

namespace talvero {

MprisRootAdaptor::MprisRootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString MprisRootAdaptor::Identity() const {
    return QStringLiteral("TALVERO Media Player");
}

// The desktop entry's id without ".desktop": how a desktop finds the player's icon and name.
QString MprisRootAdaptor::DesktopEntry() const {
    return QStringLiteral("talvero");
}

void MprisRootAdaptor::Raise() {
    service_->Raise();
}

void MprisRootAdaptor::Quit() {
    service_->Quit();
}

}  // namespace talvero
