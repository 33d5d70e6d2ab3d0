#pragma once

#include <utils/progressitemwidget.h>

#include <QLabel>
#include <QLayout>
#include <QStringList>
#include <QWidget>

namespace TestLib {

// The rows a wizard's progress panel lists, top to bottom: "> " marks the
// arrow, " (off)" a disabled row.
inline QStringList wizardPanelRows(QWidget *panel)
{
    QLayout *rowLayout = panel->layout()->itemAt(0)->layout();
    QStringList rows;
    for (int i = 0; i < rowLayout->count(); ++i) {
        auto row = dynamic_cast<Utils::ProgressItemWidget *>(rowLayout->itemAt(i)->widget());
        if (!row || row->isHidden())
            continue;
        const QList<QLabel *> labels = row->findChildren<QLabel *>();
        rows << QString::fromLatin1("%1%2%3").arg(row->isIndicatorShown() ? "> " : "",
                                                  labels.last()->text(),
                                                  row->isEnabled() ? "" : " (off)");
    }
    return rows;
}

} // namespace TestLib
