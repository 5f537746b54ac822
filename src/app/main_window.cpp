// Layout of the main window's components.
#include "app/main_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QFrame *MakePanel(QWidget *parent, const char *name)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}
} // namespace

void TForm1::CreateComponents()
{
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    resize(873, 548);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Panel1 = MakePanel(this, "Panel1");
    Panel1->setFixedHeight(41);
    auto *top = new QHBoxLayout(Panel1);
    btnSortByName = MakeButton(Panel1, "btnSortByName", "名前順に並び替え");
    btnCapture = MakeButton(Panel1, "btnCapture", "btnCapture");
    btnCapture->setVisible(false);
    btnPrev = MakeButton(Panel1, "btnPrev", "←前の画像");
    btnNext = MakeButton(Panel1, "btnNext", "→次の画像");
    lblImageInfo = new QLabel(Panel1);
    lblImageInfo->setObjectName(QStringLiteral("lblImageInfo"));
    btnAbout = MakeButton(Panel1, "btnAbout", "バージョン情報");
    top->addWidget(btnSortByName);
    top->addWidget(btnCapture);
    top->addWidget(btnPrev);
    top->addWidget(btnNext);
    top->addWidget(lblImageInfo, 1);
    top->addWidget(btnAbout);
    root->addWidget(Panel1);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    Panel2 = MakePanel(this, "Panel2");
    Panel2->setFixedWidth(224);
    auto *left = new QVBoxLayout(Panel2);
    left->setContentsMargins(0, 0, 0, 0);
    lstImageFiles = new QListWidget(Panel2);
    lstImageFiles->setObjectName(QStringLiteral("lstImageFiles"));
    left->addWidget(lstImageFiles);
    middle->addWidget(Panel2);
    middle->addStretch(1);
    root->addLayout(middle, 1);

    plnBottm = MakePanel(this, "plnBottm");
    plnBottm->setFixedHeight(76);
    auto *bottom = new QVBoxLayout(plnBottm);
    auto *buttons = new QHBoxLayout;
    btnSelectFolder = MakeButton(plnBottm, "btnSelectFolder", "フォルダー選択");
    btnSaveFolder = MakeButton(plnBottm, "btnSaveFolder", "保存フォルダー");
    btnEditImage = MakeButton(plnBottm, "btnEditImage", "編集");
    btnCopyImage = MakeButton(plnBottm, "btnCopyImage", "コピー");
    btnExcludeImage = MakeButton(plnBottm, "btnExcludeImage", "除外");
    btnCreatePowerPoint = MakeButton(plnBottm, "btnCreatePowerPoint", "PowerPoint作成");
    for (QPushButton *b : {btnSelectFolder, btnSaveFolder, btnEditImage, btnCopyImage, btnExcludeImage,
                           btnCreatePowerPoint})
        buttons->addWidget(b);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    lblCurrentFolder = new QLabel(plnBottm);
    lblCurrentFolder->setObjectName(QStringLiteral("lblCurrentFolder"));
    bottom->addWidget(lblCurrentFolder);
    root->addWidget(plnBottm);

    connect(btnAbout, &QPushButton::clicked, this, &TForm1::btnAboutClick);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}
