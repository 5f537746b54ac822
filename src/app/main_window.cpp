// Layout of the main window's components, and the key preview.
#include "app/main_window.h"

#include "app/image_list_box.h"
#include "app/preview_image.h"
#include "app/preview_loader.h"
#include "base/guarded_handler.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Wraps a UTF-8 caption and a Latin-1 object name. The parent owns the button, but the caller
// still has to add it to a layout.
QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The panel has no size or layout of its own yet; the caller gives it both.
QFrame *MakePanel(QWidget *parent, const char *name)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

QLabel *MakeLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

// Fills the component fields first, then connects their signals, creates the search and installs
// the key filter. That order matters: the connections and the filter use the fields, which are
// null until they are assigned here.
void TMainWindow::CreateComponents()
{
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    resize(873, 548);

    // Three rows without gaps: a fixed top panel, a stretching middle and a fixed bottom panel. At
    // the initial height the middle gets 548 - 41 - 76 = 431 pixels.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    pnlTop = MakePanel(this, "pnlTop");
    pnlTop->setFixedHeight(41);
    auto *top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(8, 0, 8, 0);
    btnSortByName = MakeButton(pnlTop, "btnSortByName", "名前順に並び替え");
    btnCapture = MakeButton(pnlTop, "btnCapture", "btnCapture");
    // An explicit hide keeps the button hidden when the window is shown, and the layout reserves
    // no room for it. Its click handler is connected all the same.
    btnCapture->setVisible(false);
    btnPrev = MakeButton(pnlTop, "btnPrev", "←前の画像");
    btnNext = MakeButton(pnlTop, "btnNext", "→次の画像");
    lblImageInfo = MakeLabel(pnlTop, "lblImageInfo");
    btnAbout = MakeButton(pnlTop, "btnAbout", "バージョン情報");
    top->addWidget(btnSortByName);
    top->addWidget(btnCapture);
    top->addWidget(btnPrev);
    top->addWidget(btnNext);
    top->addSpacing(8);
    // The only stretching item in this row: it takes the spare width and so pushes the search box
    // and the about button to the right edge.
    top->addWidget(lblImageInfo, 1);
    edtSearch = new QLineEdit(pnlTop);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(QStringLiteral("文字で検索"));
    edtSearch->setClearButtonEnabled(true);
    edtSearch->setFixedWidth(200);
    top->addWidget(edtSearch);
    top->addWidget(btnAbout);
    root->addWidget(pnlTop);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    pnlLibrary = MakePanel(this, "pnlLibrary");
    pnlLibrary->setFixedWidth(224);
    auto *left = new QVBoxLayout(pnlLibrary);
    left->setContentsMargins(0, 0, 0, 0);
    // Takes the window besides its parent panel, because its drag and key events end in the
    // window's handlers.
    lstImageFiles = new TImageListBox(this, pnlLibrary);
    lstImageFiles->setObjectName(QStringLiteral("lstImageFiles"));
    left->addWidget(lstImageFiles);
    middle->addWidget(pnlLibrary);
    Image1 = new TPreviewImage(this, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The list panel is fixed at 224 pixels, so the preview takes every change in width: 873 - 224
    // = 649 at the initial size.
    middle->addWidget(Image1, 1);
    // Must exist before ConnectLibraryHandlers, which connects its two signals.
    FPreviewLoader = new TPreviewLoader(this);
    root->addLayout(middle, 1);

    pnlBottom = MakePanel(this, "pnlBottom");
    pnlBottom->setFixedHeight(76);
    auto *bottom = new QVBoxLayout(pnlBottom);
    bottom->setContentsMargins(8, 8, 8, 8);
    auto *buttons = new QHBoxLayout;
    btnSelectFolder = MakeButton(pnlBottom, "btnSelectFolder", "フォルダー選択");
    btnSaveFolder = MakeButton(pnlBottom, "btnSaveFolder", "保存フォルダー");
    btnEditImage = MakeButton(pnlBottom, "btnEditImage", "編集");
    btnCopyImage = MakeButton(pnlBottom, "btnCopyImage", "コピー");
    btnExcludeImage = MakeButton(pnlBottom, "btnExcludeImage", "除外");
    btnCreatePowerPoint = MakeButton(pnlBottom, "btnCreatePowerPoint", "PowerPoint作成");
    // The order in this list is the order of the buttons from left to right.
    for (QPushButton *b :
        { btnSelectFolder, btnSaveFolder, btnEditImage, btnCopyImage, btnExcludeImage, btnCreatePowerPoint })
        buttons->addWidget(b);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    auto *status = new QHBoxLayout;
    lblCurrentFolder = MakeLabel(pnlBottom, "lblCurrentFolder");
    lblSearchWords = MakeLabel(pnlBottom, "lblSearchWords");
    lblSearchProgress = MakeLabel(pnlBottom, "lblSearchProgress");
    // Stays hidden until the indexer reports progress or missing data.
    lblSearchProgress->hide();
    status->addWidget(lblCurrentFolder, 1);
    status->addWidget(lblSearchWords);
    status->addWidget(lblSearchProgress);
    bottom->addLayout(status);
    root->addWidget(pnlBottom);

    ConnectLibraryHandlers();
    // Creates the index and the indexer, which ListFolder and UpdateImageList use, so no folder
    // may be listed before this call.
    CreateSearch();

    // Key preview: the window sees every key before its controls.
    qApp->installEventFilter(this);
}

// Needs every sender to be created already. Button and list handlers run through Guarded; the
// loader's two signals go straight to their slots.
void TMainWindow::ConnectLibraryHandlers()
{
    // A result can arrive after the user has moved on, so both slots compare its file name with
    // the current entry's path and ignore one that differs.
    connect(FPreviewLoader, &TPreviewLoader::Loaded, this, &TMainWindow::ShowPreview);
    connect(FPreviewLoader, &TPreviewLoader::Failed, this, &TMainWindow::PreviewFailed);
    connect(btnSortByName, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnSortByNameClick));
    connect(btnCapture, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnCaptureClick));
    connect(btnPrev, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnPrevClick));
    connect(btnNext, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnNextClick));
    connect(btnAbout, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnAboutClick));
    connect(btnSelectFolder, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnSelectFolderClick));
    connect(btnSaveFolder, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnSaveFolderClick));
    connect(btnEditImage, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnEditImageClick));
    connect(btnCopyImage, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnCopyImageClick));
    connect(btnExcludeImage, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnExcludeImageClick));
    connect(btnCreatePowerPoint, &QPushButton::clicked, this, Guarded(this, &TMainWindow::btnCreatePowerPointClick));
    // A press shows the entry at once, before a drag that may start from it.
    connect(lstImageFiles, &QListWidget::pressed, this, Guarded(this, &TMainWindow::lstImageFilesClick));
    // The first press of a double click has already made the entry current, and that is the entry
    // the edit command opens.
    connect(lstImageFiles, &QListWidget::doubleClicked, this, Guarded(this, &TMainWindow::lstImageFilesDblClick));
}

// Installed on the application, so it receives the events of every object in the GUI thread. The
// widget test must come before the cast, since windows and other plain objects pass through here
// too, and the window() test leaves the keys of dialogs and the capture window alone.
bool TMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The search box keeps its own editing keys (Ctrl+C, Ctrl+X, Ctrl+V).
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched != edtSearch
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A shortcut whose command failed was still handled.
        bool handled = true;
        // If FormKeyDown throws, the assignment is never reached and the initial true stands.
        // Otherwise its answer decides: with the list focused, Ctrl+C returns true and stops here,
        // while Ctrl+A returns false and goes on to the list.
        RunGuarded([&] { handled = FormKeyDown(key->key(), key->modifiers()); });
        if (handled)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
