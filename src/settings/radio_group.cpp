/*
 * Builds a column of radio buttons from a list of captions and reads or sets the choice by
 * position.
 */
#include "settings/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString &ACaption, const QStringList &AItems, QWidget *parent)
    : QGroupBox(ACaption, parent)
    , FButtons(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < AItems.size(); ++i) {
        auto *button = new QRadioButton(AItems[i], this);
        // The id is the position in the list, so checkedId() gives the index directly, or -1 when
        // nothing is checked.
        FButtons->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

int TRadioGroup::ItemIndex() const
{
    return FButtons->checkedId();
}

int TRadioGroup::Count() const
{
    return int(FButtons->buttons().size());
}

void TRadioGroup::SetItemIndex(int AIndex)
{
    // Without items this gives -1, which the branch below handles like no choice.
    if (AIndex >= Count())
        AIndex = Count() - 1;
    if (AIndex < 0) {
        // An exclusive group keeps one button checked; unchecking needs it off for a moment.
        FButtons->setExclusive(false);
        for (QAbstractButton *b : FButtons->buttons())
            b->setChecked(false);
        FButtons->setExclusive(true);
        return;
    }
    FButtons->button(AIndex)->setChecked(true);
}
