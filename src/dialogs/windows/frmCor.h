#pragma once
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

// The editor of a one-column name table of "Ventas.mdb" (banks, brands, units, kinds of total
// discount): lists the names, adds a typed one, deletes the chosen one after a question.
class frmCor : public QWidget {
    Q_OBJECT
public:
    explicit frmCor(QWidget* parent = nullptr);

    // Opens the single editor on a table ("Bancos", "Marca", "UMedida", "TDescAbs") with its
    // caption, inside the main window; an editor already open switches to that table.
    static frmCor* Entrar(const QString& Nom_Field, const QString& Titulo);

    QString Nom_Field;
    QLineEdit* Text1 = nullptr;
    QListWidget* List = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* butEliminar = nullptr;
    QPushButton* Command7 = nullptr;

    void Rellena_Lista();

private:
    void Inserta_Nombre();
    void Elimina();
};
