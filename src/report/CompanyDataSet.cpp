/*
 * Builds the one-row data set 系统设置 from the current settings and the operator name, together with
 * the aliases that give its fields readable names.
 */
#include "CompanyDataSet.h"

#include "GlobalInfo.h"

ReportDataSet companyDataSet(const SystemSettings &settings, const QString &operatorName) {
    // The order here must match the order of values in appendRow below: gsm gets companyName, and
    // Dlyh gets the operator name.
    const QStringList fields{QStringLiteral("gsm"), QStringLiteral("GSDZ"), QStringLiteral("LXR"),
                             QStringLiteral("DH"),  QStringLiteral("CZ"),   QStringLiteral("YB"),
                             QStringLiteral("WZ"),  QStringLiteral("YJ"),   QStringLiteral("Dlyh")};
    QList<FieldDef> defs;
    for (const QString &f : fields)
        defs << FieldDef{f, FieldKind::Text, 0, 0};
    DataTable table(defs);
    table.appendRow({settings.companyName, settings.companyAddress, settings.contactPerson, settings.phone,
                     settings.fax, settings.postcode, settings.website, settings.email, operatorName});
    return ReportDataSet(QStringLiteral("系统设置"), table, companyFieldAliases());
}

// The company-name entry reads "GSM" while the field is "gsm": aliases match fields whatever
// their case.
QStringList companyFieldAliases() {
    // The same fields in the same order, written as FIELD=name.
    return {
        QStringLiteral("GSM=公司名称"), QStringLiteral("GSDZ=公司地址"), QStringLiteral("LXR=联系人"),
        QStringLiteral("DH=电话"),      QStringLiteral("CZ=传真"),       QStringLiteral("YB=邮编"),
        QStringLiteral("WZ=网站"),      QStringLiteral("YJ=邮件"),       QStringLiteral("Dlyh=当前操作员")};
}
