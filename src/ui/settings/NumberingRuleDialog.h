#pragma once

#include "DocumentNumbering.h"
#include "FormBase.h"

class DataModule;
class QComboBox;
class QLabel;
class QLineEdit;

// "编号规则设置": edits the numbering rule of one document kind (bhgz) and shows the first number
// the rule would make today. The opener sets the dynamic properties "HeadingText" (the heading,
// "送货单编号规则设置") and "RuleKey" (the rule's key, "shdzbst") before it opens the dialog.
//
// The rule is decoded, encoded and sampled by the numbering code itself, so opening and saving
// never changes a rule and the sample is the number a save would get on an empty period.
class NumberingRuleDialog final : public FormBase {
    Q_OBJECT

public:
    explicit NumberingRuleDialog(DataModule &dm, QWidget *parent = nullptr);

    void initialize() override;
    // The rule as the controls show it.
    NumberingRule rule() const;

protected:
    void formShown() override;

private:
    bool load();
    void showRule(const NumberingRule &rule);
    void showSample();
    void save();

    DataModule &m_dm;
    QString m_ruleKey;
    QLabel *m_heading;
    QLineEdit *m_prefixEdit;
    QComboBox *m_yearBox;
    QComboBox *m_monthBox;
    QComboBox *m_dayBox;
    QComboBox *m_runningBox;
    QLineEdit *m_sampleEdit;
};
