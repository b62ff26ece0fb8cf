#pragma once

#include <QDialog>
#include <QString>

// How to reach the maker: web sites, chat, telephone and e-mail, as fixed texts.
class ContactDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ContactDialog(QWidget *parent = nullptr);

    // The addresses the contact menu opens.
    static QString mainSite();
    static QString secondSite();
    static QString chatLink();
};
