// The delivery-note entry form on a copy of the demonstration account set, for looking at it as
// a user would (not a test, not installed):
//   demo_entryform [--view | --edit] [--blocks] [--partner-hint TEXT] [--product-hint TEXT]
//                  [--print-saved]
//                  [--burst TEXT] [--type NAME TEXT] [--changed-meanwhile] [--press esc|save]
// --view / --edit open the newest note; --blocks shows the delivery details and the logistics
// block; the hint options type TEXT into the customer field or the first product cell, so that
// the hint opens; --print-saved prints the newest note and its lines when the window closes (to
// check a note typed under Xvfb). --burst types TEXT into the customer field as a hurried clerk
// does: its first character, a pause in which the hint opens, the rest and Enter at once.
// --type types TEXT into the line edit NAME and leaves it with Tab; --changed-meanwhile changes
// the note elsewhere once it is open; --press then presses Esc or clicks 保存.
#include "DataModule.h"
#include "DataPacket.h"
#include "DeliveryForms.h"
#include "DeliveryNoteEntry.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "LineItemGrid.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "QtDialogService.h"
#include "StringUtils.h"
#include "TerminationSignalHandler.h"
#include "TestHome.h"
#include "Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
    // The embedded engine keeps SIGTERM to itself otherwise, and the screenshot tool ends the
    // demonstration with it.
    TerminationSignalHandler::blockTerminationSignals();
    QApplication app(argc, argv);
    TerminationSignalHandler onTermination([] { QApplication::closeAllWindows(); });
    const QStringList args = app.arguments();
    QtDialogService dialogs;
    setDialogService(&dialogs);

    TestHome home;
    if (!copyFolder(TestHome::builtProgramFolder() + "data/demo", home.path() + "data/demo")) {
        std::fprintf(stderr, "no demonstration account set in the build\n");
        return 1;
    }
    initAppPaths({"demo_entryform", "--home", home.path()});
    setCurrentAccountSet(QStringLiteral("演示账套"), QStringLiteral("demo"));
    DataModule dm;
    QString error;
    if (!dm.logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error) || !dm.loadSystemSettings()) {
        std::fprintf(stderr, "cannot open the demonstration account set: %s\n", qPrintable(error));
        return 1;
    }
    systemSettings().lookupHintsEnabled = true;
    if (args.contains("--blocks")) {
        IniFile ini(currentAccountSet().iniFile);
        ini.writeBool("ShdXxSname", "ChkWldwChecked", true);
        ini.writeBool("ShdXxSname", "ChkWuLiuXinxiChecked", true);
        ini.save();
    }
    registerDeliveryForms();

    auto *form =
        static_cast<DeliveryNoteEntry *>(FormRegistry::create(DeliveryNoteEntry::ClassName, nullptr));
    form->setDisplayMode(FormBase::DisplayMode::Add);
    if (args.contains("--view") || args.contains("--edit")) {
        VariantArray results;
        DataTable newest;
        dm.readBinary({"select first 1 lsh from shdzb where ysh = 0 and yx = 1 order by lsh desc"}, results,
                      Permissions::NoneNeeded);
        DataPacket::load(results.at(0), newest);
        form->setRecordKey(newest.value(0, 0).toString());
        form->setDisplayMode(args.contains("--view") ? FormBase::DisplayMode::View
                                                     : FormBase::DisplayMode::Edit);
    }
    const auto option = [&args](const char *name) {
        const int i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString partnerText = option("--partner-hint"), productText = option("--product-hint");
    const QString burst = option("--burst"), press = option("--press");
    const int typeAt = args.indexOf(QLatin1String("--type"));
    const QString typeName = typeAt >= 0 ? args.value(typeAt + 1) : QString();
    const QString typeText_ = typeAt >= 0 ? args.value(typeAt + 2) : QString();
    if (args.contains("--changed-meanwhile"))
        QTimer::singleShot(600, form, [&dm, form] {
            QString why;
            Command cmd;
            dm.execute({"update shdzb set yhje = yhje + 1 where lsh = " + sqlQuote(form->recordKey())}, {},
                       why, cmd, Permissions::NoneNeeded);
        });
    QTimer::singleShot(1000, form, [form, burst, typeName, typeText_, press] {
        if (!burst.isEmpty()) {
            auto *customer = form->findChild<QLineEdit *>("EdtWangLaiDanWei");
            customer->setFocus();
            typeText(burst.left(1));
            QTest::qWait(400);
            typeText(burst.mid(1));
            pressKey(Qt::Key_Return);
        }
        if (!typeName.isEmpty()) {
            auto *edit = form->findChild<QLineEdit *>(typeName);
            edit->setFocus();
            edit->selectAll();
            typeText(typeText_);
            if (press.isEmpty())
                pressKey(Qt::Key_Tab);
        }
        if (press == "esc")
            pressKey(Qt::Key_Escape);
        else if (press == "save")
            form->findChild<QPushButton *>("btnSave")->click();
    });
    // A bare X server has no window manager to make the window active.
    QTimer::singleShot(300, form, [form] { QApplication::setActiveWindow(form); });
    QTimer::singleShot(800, form, [form, partnerText, productText] {
        if (!partnerText.isEmpty()) {
            auto *customer = form->findChild<QLineEdit *>("EdtWangLaiDanWei");
            customer->setFocus();
            typeText(partnerText);
        }
        if (!productText.isEmpty()) {
            auto *grid = form->findChild<LineItemGrid *>("StrGrd1");
            grid->setFocus();
            grid->goToCell(0, 1);
            typeText(productText);
        }
    });
    form->showModalForm();
    delete form;
    if (args.contains("--print-saved")) {
        VariantArray results;
        dm.readText(
            {"select djbh, wldw, jsr, ddh, fphm, bz, djje, yhje, yjje from shdzb order by lsh desc rows 1",
             "select xh, spmc, xhgg, dw, dj, sl, je from shdcb where lsh = (select max(lsh) from shdzb) "
             "order by xh"},
            results, Permissions::NoneNeeded);
        for (int i = 0; i < 2; ++i) {
            DataTable t;
            DataPacket::load(results.at(i), t);
            for (int r = 0; r < t.rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < t.fieldCount(); ++c)
                    cells << (t.value(r, c).userType() == qMetaTypeId<Money>()
                                  ? t.value(r, c).value<Money>().toPlainString()
                                  : t.value(r, c).toString());
                std::printf("%s\n", qPrintable(cells.join(" | ")));
            }
        }
    }
    return 0;
}
