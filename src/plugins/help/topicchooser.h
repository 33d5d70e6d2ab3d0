#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QLabel;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }

// Asks which of several pages an index keyword is to open. The map may hold
// a title more than once; every entry is offered.
class TopicChooser : public QDialog
{
    Q_OBJECT

public:
    TopicChooser(QWidget *parent, const QString &keyword, const QMap<QString, QUrl> &links);

    // Empty unless the dialog was accepted on a row.
    QUrl link() const;

private slots:
    void acceptDialog();
    void setFilter(const QString &pattern);
    void activated(const QModelIndex &index);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void setupUi();

    QLabel *m_label = nullptr;
    Utils::FancyLineEdit *m_lineEdit = nullptr;
    QListView *m_listWidget = nullptr;
    QPushButton *m_buttonDisplay = nullptr;
    QPushButton *m_buttonCancel = nullptr;

    QList<QUrl> m_links;
    QModelIndex m_activedIndex;
    QSortFilterProxyModel *m_filterModel;
};
