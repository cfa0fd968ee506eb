#pragma once
#include <QDialog>

// "Bienvenida": who makes the program and how to reach the maker; the web address opens the
// maker's page. Enter, F6 and the OK picture close it; Escape does not.
class frmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget* parent = nullptr);
    // Shows it modally.
    static void Entrar(QWidget* parent = nullptr);

    // The page the link opens.
    static QString Pagina_Web();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
