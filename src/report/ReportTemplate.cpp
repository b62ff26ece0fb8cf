/*
 * Keeps a template's bands sorted by BandType, with at most one band of each type. One table maps
 * every band type to its stored name and to the caption the designer shows.
 */
#include "ReportTemplate.h"

#include <algorithm>

namespace {

struct BandNames {
    BandType type;
    const char *name;
    const char *caption;
};

// One row per BandType, scanned by bandName, bandType and bandCaption. A type with no row gets an
// empty name and caption and cannot be read back by name.
const BandNames Names[] = {
    {BandType::ReportTitle, "ReportTitle", "报表标题"},
    {BandType::PageHeader, "PageHeader", "页眉"},
    {BandType::Header, "Header", "表头"},
    {BandType::MasterData, "MasterData", "主数据"},
    {BandType::Footer, "Footer", "表尾"},
    {BandType::PageFooter, "PageFooter", "页脚"},
    {BandType::ReportSummary, "ReportSummary", "报表合计"},
};

} // namespace

const ReportBand *ReportTemplate::band(BandType type) const {
    for (const ReportBand &b : m_bands)
        if (b.type == type)
            return &b;
    return nullptr;
}

ReportBand *ReportTemplate::band(BandType type) {
    for (ReportBand &b : m_bands)
        if (b.type == type)
            return &b;
    return nullptr;
}

ReportBand &ReportTemplate::setBand(const ReportBand &band) {
    // A band of the same type is overwritten in place, so a type never appears twice.
    if (ReportBand *existing = this->band(band.type)) {
        *existing = band;
        return *existing;
    }
    // Inserts before the first band of a later type, which keeps m_bands in BandType order: adding
    // Header to [ReportTitle, MasterData] gives [ReportTitle, Header, MasterData]. With no later
    // band it appends at the end.
    const auto at = std::find_if(m_bands.begin(), m_bands.end(),
                                 [&](const ReportBand &b) { return int(b.type) > int(band.type); });
    // The returned reference points into m_bands and holds only until the list next changes.
    return *m_bands.insert(at, band);
}

void ReportTemplate::removeBand(BandType type) {
    m_bands.removeIf([type](const ReportBand &b) { return b.type == type; });
}

QString ReportTemplate::bandName(BandType type) {
    for (const BandNames &n : Names)
        if (n.type == type)
            return QLatin1String(n.name);
    return {};
}

bool ReportTemplate::bandType(const QString &name, BandType &type) {
    for (const BandNames &n : Names)
        if (name == QLatin1String(n.name)) {
            type = n.type;
            return true;
        }
    return false;
}

QString ReportTemplate::bandCaption(BandType type) {
    for (const BandNames &n : Names)
        if (n.type == type)
            return QString::fromUtf8(n.caption);
    return {};
}
