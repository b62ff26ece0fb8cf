#pragma once

#include "ReportTemplate.h"

#include <QByteArray>
#include <QString>

// The template file format: our own XML, UTF-8.
//
//   <LumoraReport version="1" type="ShdMb">
//     <Page paper="ContinuousThird" width="241" height="93.1" left="10" top="5" right="10" bottom="5"/>
//     <Band type="MasterData" height="5.5" dataSet="从表" minimumRows="f最少打印行()">
//       <Text x="0" y="0" width="20" height="5.5" align="right" frame="left,top,right,bottom"
//             format="0.00">[从表."金额"]</Text>
//       <Text x="20" y="0" width="40" height="5.5" shrink="always" grow="true">[从表."商品名称"]</Text>
//       <Line x="0" y="5.5" width="221" height="0"/>
//     </Band>
//   </LumoraReport>
//
// Attributes that hold their default are left out, so that writing the same template gives the
// same bytes (the designer compares digests). Reading checks everything: the root and version,
// band and object kinds, numbers, sizes that fit the page, pictures that decode, and the syntax
// of every expression; a file that fails any check is refused whole.
class TemplateXml final {
public:
    TemplateXml() = delete;

    static constexpr int Version = 1;

    static bool read(const QByteArray &bytes, ReportTemplate &report, QString *error = nullptr);
    static QByteArray write(const ReportTemplate &report);

    static bool readFile(const QString &path, ReportTemplate &report, QString *error = nullptr);
    // Written beside the target and renamed over it; false when it cannot be written.
    static bool writeFile(const QString &path, const ReportTemplate &report, QString *error = nullptr);
};
