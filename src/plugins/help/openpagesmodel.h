#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QUrl>

namespace Help::Internal {

class HelpViewer;

// The open pages of the Help mode, one viewer a row in the order of the
// central widget's stack. Column 1 is the list's close-button column.
class OpenPagesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit OpenPagesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Creates the viewer; it loads the URL when that is valid.
    void addPage(const QUrl &url, qreal zoom = 0);
    // Stops the viewer and deletes it later.
    void removePage(int index);
    HelpViewer *pageAt(int index) const;

private slots:
    void handleTitleChanged();

private:
    QList<HelpViewer *> m_pages;
};

} // namespace Help::Internal
