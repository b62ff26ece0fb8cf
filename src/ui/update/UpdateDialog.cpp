/*
 * Runs the program update as a dialog over an UpdateSession. The one button starts the news check
 * and, while the session is checking or downloading, asks whether to cancel. The session's signals
 * drive the rest in order: news checked, then, for a newer version the operator accepts, download
 * started, progress and download finished, then replace finished. Each ending path shows its
 * message and resets the button and text through finish(); only a successful replacement sets
 * m_hasUpdate and accepts the dialog. Closing while the session is busy is turned into a button
 * click.
 */
#include "UpdateDialog.h"

#include "DialogParts.h"
#include "DialogService.h"
#include "UpdateTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

UpdateDialog::UpdateDialog(UpdateSettings settings, QWidget *parent)
    : FormBase(parent), m_session(std::move(settings)) {
    setObjectName(QStringLiteral("FrmUpdateForm"));
    setWindowTitle(UpdateTexts::dialogCaption());

    QWidget *banner = makeCaptionBanner(this, "pnl1", "lblCaption",
                                        QStringLiteral("    ") + UpdateTexts::dialogCaption(), 16);

    // Hidden at rest; a line of text keeps its place the height it has when shown.
    m_progressText = new QLabel(UpdateTexts::checking(), this);
    m_progressText->setObjectName(QStringLiteral("lbl1"));
    // The dialog keeps its size when the text comes and goes.
    QSizePolicy keepPlace = m_progressText->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_progressText->setSizePolicy(keepPlace);
    m_progressText->hide();

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("pb1"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    // Room for the longest progress text, "已下载…bytes   / …bytes。 " of a large program.
    m_progressBar->setMinimumWidth(
        fontMetrics().horizontalAdvance(UpdateTexts::downloaded(999999999, 999999999)) + 24);

    m_button = new QPushButton(UpdateTexts::checkButton(), this);
    m_button->setObjectName(QStringLiteral("btn1"));
    m_button->setDefault(true);
    connect(m_button, &QPushButton::clicked, this, &UpdateDialog::buttonClicked);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_button);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 16);
    body->addWidget(m_progressText);
    body->addWidget(m_progressBar);
    body->addSpacing(6);
    body->addLayout(buttonRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(body);
    // The dialog takes the size of its layout and cannot be resized; with the label keeping its
    // place, showing the text does not move anything.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(&m_session, &UpdateSession::newsChecked, this, &UpdateDialog::newsChecked);
    connect(&m_session, &UpdateSession::downloadStarted, this, &UpdateDialog::downloadStarted);
    connect(&m_session, &UpdateSession::downloadProgress, this, &UpdateDialog::downloadProgress);
    connect(&m_session, &UpdateSession::downloadFinished, this, &UpdateDialog::downloadFinished);
    connect(&m_session, &UpdateSession::replaceFinished, this, &UpdateDialog::replaceFinished);
}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::buttonClicked() {
    // The text shows on any click, also during replacement, where nothing else changes.
    m_progressText->show();
    switch (m_session.state()) {
    case UpdateSession::State::None:
        m_button->setText(UpdateTexts::stopButton());
        m_progressText->setText(UpdateTexts::checking());
        m_session.checkNews();
        break;
    case UpdateSession::State::CheckingNews:
    case UpdateSession::State::DownloadingFile:
        // A no leaves the check or the download running.
        if (askYesNo(UpdateTexts::askCancel()))
            m_session.cancel();
        break;
    case UpdateSession::State::UpdatingFile:
        break; // the replacement runs to its end
    }
}

void UpdateDialog::newsChecked(UpdateSession::News news, const QString &message) {
    // Anything but Newer is a plain message and ends the run; on Newer the message is a question,
    // and a no also ends it without downloading.
    if (news != UpdateSession::News::Newer) {
        showInfo(message);
        finish();
        return;
    }
    if (askYesNo(message))
        m_session.downloadFile();
    else
        finish();
}

void UpdateDialog::downloadStarted(qint64 total) {
    // An unknown size (total 0 or below) gives the range 0..0, which QProgressBar draws as a busy
    // bar.
    m_progressBar->setRange(0, total > 0 ? int(total) : 0);
    m_progressBar->setValue(0);
}

void UpdateDialog::downloadProgress(qint64 received, qint64 total) {
    // With an unknown total the bar stays busy and the text keeps its last value. With a known
    // one, 512000 received of 1024000 sets the bar half full on its 0..1024000 range.
    if (total <= 0)
        return;
    m_progressBar->setValue(int(received));
    m_progressText->setText(UpdateTexts::downloaded(received, total));
}

void UpdateDialog::downloadFinished(bool ok, const QString &message) {
    if (ok) {
        // A good download goes straight on to replacing the file; the dialog keeps its running
        // look until replaceFinished.
        m_session.replaceFile();
        return;
    }
    showInfo(message);
    finish();
}

void UpdateDialog::replaceFinished(bool ok, const QString &message) {
    if (!ok) {
        showInfo(message);
        finish();
        return;
    }
    showInfo(UpdateTexts::succeeded());
    // Set before accept, so it can be read once the dialog has closed.
    m_hasUpdate = true;
    finish();
    accept();
}

void UpdateDialog::finish() {
    m_button->setText(UpdateTexts::checkButton());
    m_progressText->hide();
}

// While the session is busy, any close goes through buttonClicked instead: in checking or
// downloading it asks to cancel, during replacement it is ignored, and the dialog stays open
// either way.
void UpdateDialog::done(int result) {
    if (m_session.state() != UpdateSession::State::None) {
        buttonClicked();
        return;
    }
    FormBase::done(result);
}
