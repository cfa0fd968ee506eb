#pragma once
#include <QWidget>
#include <functional>

class QMdiArea;
class QPushButton;

// "Tiendas": the shops window and the transfers to and from other shops. The document editor
// and search belong to a peer area: main() installs their openers in Aperturas().
class frmMenuTiendas : public QWidget {
    Q_OBJECT
public:
    struct Aperturas_Traspasos {
        // A new document in the editor: type code, stock sign and caption.
        std::function<void(const QString& Nombre_Form, int Corrector, const QString& Titulo)> Nuevo;
        // The document search over a type.
        std::function<void(const QString& Nombre_Form)> Localiza;
    };
    static Aperturas_Traspasos& Aperturas();

    static frmMenuTiendas* Entrar(QMdiArea* area = nullptr);

    explicit frmMenuTiendas(QWidget* parent = nullptr);
    ~frmMenuTiendas() override;

private:
    QPushButton* boton(const QString& nombre, const QString& texto);
};
