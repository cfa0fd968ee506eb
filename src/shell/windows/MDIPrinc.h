#pragma once
#include <QMainWindow>

class QMdiArea;

// The main window: an MDI frame whose child windows open inside its inner area.
class MDIPrinc : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIPrinc(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_area; }

private:
    QMdiArea* m_area = nullptr;
};
