/*
 * Builds the About dialog in its constructor and fills in its texts and icon whenever the program
 * shows it. showEvent passes such a show to FormShow before the base class handles it, so the
 * labels are set by then. The frmAbout pointer is null until main points it at its own holder, and
 * main clears it again after the event loop.
 */
#include "app/about_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

TOnDemand<TfrmAbout> *frmAbout = nullptr;

namespace {
constexpr int IconSize = 128;

QLabel *MakeLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    imgIcon = MakeLabel(this, "imgIcon");
    imgIcon->setFixedSize(IconSize, IconSize);
    lblAppName = MakeLabel(this, "lblAppName");
    lblAppNameJP = MakeLabel(this, "lblAppNameJP");
    lblVersion = MakeLabel(this, "lblVersion");
    lblCopyright = MakeLabel(this, "lblCopyright");
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(24);
    grid->addWidget(imgIcon, 0, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(lblAppName, 0, 1);
    grid->addWidget(lblAppNameJP, 1, 1);
    grid->addWidget(lblVersion, 2, 1);
    grid->addWidget(lblCopyright, 3, 1);
    // Spare height goes to row 4, which only the icon reaches into, so the four labels stay
    // together at the top and the button at the bottom.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // A fixed dialog border: the client area keeps its size.
    setFixedSize(404, 260);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, as when a minimised window is restored, and
    // need no new content.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TfrmAbout::FormShow()
{
    lblAppName->setText(QStringLiteral("Quillmark"));
    lblAppNameJP->setText(QStringLiteral("クイルマーク"));
    lblVersion->setText(QStringLiteral("Version " QM_VERSION));
    lblCopyright->setText(QStringLiteral("Copyright © 2026 Quillmark"));

    const QImage icon(QStringLiteral(":/icons/quillmark-128.png"));
    if (icon.isNull())
        return;
    // RGB32 has no transparency, so the icon is blended onto the dialog's own background colour.
    QImage bitmap(IconSize, IconSize, QImage::Format_RGB32);
    bitmap.fill(palette().color(backgroundRole()));
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 256 x 128 icon would become 128 x 64 and sit at y = 32.
    const QSize size = icon.size().scaled(IconSize, IconSize, Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((IconSize - size.width()) / 2, (IconSize - size.height()) / 2), size), icon);
    painter.end();
    imgIcon->setPixmap(QPixmap::fromImage(bitmap));
}
