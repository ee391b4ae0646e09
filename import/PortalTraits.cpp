#include "import/PortalTraits.h"

bool PortalTraits::onePenaltyColumn(Portal portal)
{
    const PortalTraits* traits = find(portal);
    return traits && !traits->penaltiesApart;
}

const PortalTraits* PortalTraits::find(Portal portal)
{
    // No default: a new value of Portal must name its record here.
    switch (portal) {
    case Portal::Sis:
        return &sisPortal();
    case Portal::H4a:
        return &h4aPortal();
    case Portal::Nuliga:
        return &nuligaPortal();
    case Portal::None:
        return nullptr;
    }
    return nullptr; // a number cast to Portal that names none
}

const QList<const PortalTraits*>& PortalTraits::all()
{
    static const QList<const PortalTraits*> records{&sisPortal(), &h4aPortal(), &nuligaPortal()};
    return records;
}
