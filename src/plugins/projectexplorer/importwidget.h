#pragma once

#include <QWidget>

namespace Utils {
class FileName;
class PathChooser;
} // namespace Utils

namespace ProjectExplorer {
namespace Internal {

// The "Import Build From..." area of the target setup page.
class ImportWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImportWidget(QWidget *parent = nullptr);

    void setStartDirectory(const Utils::FileName &dir);

signals:
    void importFrom(const Utils::FileName &dir);

private slots:
    void handleImportRequest();

private:
    Utils::PathChooser *m_pathChooser;
};

} // namespace Internal
} // namespace ProjectExplorer
