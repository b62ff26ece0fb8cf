#pragma once

#include "DataTable.h"
#include "TCols_lum.h"
#include "TFrmBase.h"

class LumGrid;
class QLabel;
class QPushButton;
class QTimer;
class TDm1;

// The account-set chooser shown at start-up: the list of account sets, entering one, and the
// administrator's commands (create, delete, change the administrator password). Opening it
// also removes the folders under data/ that no list entry names any more.
class TFrmZangTaoXuanZe final : public TFrmBase {
    Q_OBJECT

public:
    explicit TFrmZangTaoXuanZe(TDm1 &dm, QWidget *parent = nullptr);
    ~TFrmZangTaoXuanZe() override;

    void ChuShiZhi() override;

    TCols_lum Lbzd;         // the list's column layout
    bool HadSelect = false; // an account set was entered (ZtInfo holds it)

    // The account sets as listed, sorted as the layout says.
    const DataTable &List() const { return m_list; }
    int CurrentRow() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    bool FillList();
    void SortList();
    QString LayoutFile() const;
    QString CurrentValue(const QString &field) const;

    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void TitleClick(const QString &fieldName);

    TDm1 &m_dm;
    DataTable m_list;
    QWidget *pnl1;
    QLabel *lbl1;
    LumGrid *DbGrd1;
    QPushButton *btn1;
    QPushButton *btn2;
    QPushButton *btn3;
    QPushButton *btn4;
    QPushButton *btn5;
    QTimer *tmr1;
};
