#pragma once

#include "FormBase.h"
#include "UpdateSession.h"

class QLabel;
class QProgressBar;
class QPushButton;

// 软件在线升级: one button that checks for a newer build, downloads and installs it, and while
// that runs stops it. The work is the update session's; the dialog asks the operator, shows the
// progress and tells the outcome. After a successful update hasUpdate() is true and the opener
// ends the program without the close question.
class UpdateDialog final : public FormBase {
    Q_OBJECT
    Q_PROPERTY(bool hasUpdate READ hasUpdate)

public:
    explicit UpdateDialog(UpdateSettings settings, QWidget *parent = nullptr);
    ~UpdateDialog() override;

    bool hasUpdate() const { return m_hasUpdate; }
    UpdateSession &session() { return m_session; }

protected:
    // While the update runs, closing the dialog is a press of the stop button.
    void done(int result) override;

private:
    void buttonClicked();
    void newsChecked(UpdateSession::News news, const QString &message);
    void downloadStarted(qint64 total);
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(bool ok, const QString &message);
    void replaceFinished(bool ok, const QString &message);
    // Back to the button's first state.
    void finish();

    UpdateSession m_session;
    QLabel *m_progressText;
    QProgressBar *m_progressBar;
    QPushButton *m_button;
    bool m_hasUpdate = false;
};
