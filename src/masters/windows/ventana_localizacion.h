#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "masters/Localizacion.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace form_support {
class FormKeys;
}
namespace platform {
class Grid;
}

// What a search window over a table of "Ventas.mdb" is made of.
struct Disposicion_Localizacion {
    struct Filtro {
        const char* control;        // "cmbNombre", "txtTelefono"...
        const char* etiqueta;       // "&Nombre:"
        const char* columna;        // the column searched
        Localizacion::Filtro::Tipo tipo;
        bool lista;                 // an editable drop-down list of the column's values
        bool distintos;             // ... each value once
        const char* impreso;        // its line on a printed list ("Nombre: "), null when none
    };
    struct Columna {
        int ancho;                  // twips
        const char* titulo;
    };
    const char* objeto;
    const char* titulo;
    const char* tabla;
    std::vector<Filtro> filtros;
    QStringList consulta;           // the columns read into grid columns 1 on
    std::vector<Columna> columnas;  // grid columns 0 on (0 is the fixed selector)
    QStringList ordenes;            // the columns a list may be sorted by
    int colCodigo;                  // where the record's code is
    int colNombre;                  // where its name is
    int colColoreadas;              // rows coloured in two shades (0: none)
    bool exportar;
};

// The supplier and seller search windows: filters, the list, the search, accepting a row in its
// mode, delete, print and (suppliers) export. Escape closes, F6 and a double click accept,
// Enter runs the search.
class Ventana_Localizacion : public QWidget {
    Q_OBJECT
public:
    // Where an accepted row goes: 0 opens it in its card; another value hands the chosen
    // code and name to Devolucion and closes the window.
    QString Orden;
    int iMision = 0;
    std::function<void(const QString& codigo, const QString& nombre)> Devolucion;

    // Runs the search over the filters and fills the list; the first row selected.
    void Localizar();
    // The search command: Localizar, an empty row when nothing was found, the focus to the
    // first filter.
    void Ejecuta_Busqueda();
    void Acepta_Seleccion();
    void Borrar();
    void Imprimir();
    void Exportar();
    // Shows the accept button of the mode: "Consultar" in browse mode, "Aceptar" otherwise.
    void Muestra_Modo();
    // The list openers: no "Borrar" and no "Consultar" (F6 and a double click still accept).
    void Oculta_Borrar_Consultar();

    platform::Grid* grid() const { return m_grid; }

protected:
    Ventana_Localizacion(const Disposicion_Localizacion& disposicion, QWidget* parent);
    bool event(QEvent* e) override;

    // The selected row (1 on) when it holds a code, else 0.
    int Fila_Seleccionada() const;
    QString Texto(int fila, int col) const;

    virtual void Abre_Ficha(const QString& codigo, const QString& nombre) = 0;
    // Asks and deletes; true when the list should be searched again.
    virtual bool Borra_Fila(const QString& codigo, const QString& nombre) = 0;
    virtual void Imprime_Lista(int Num_Parametros) = 0;

    QWidget* filtro(const char* nombre) const;
    void Pon_Filtro(int i, const QString& texto);
    QLabel* Label2 = nullptr;          // notice under the filters, hidden until asked
    QString textoFiltro(int i) const;

private:
    void Construye();
    void Rellena_Listas();
    void Prepara_Rejilla();
    void Colorea(int filas);

    const Disposicion_Localizacion& m_disposicion;
    std::vector<QWidget*> m_filtros;
    platform::Grid* m_grid = nullptr;
    QPushButton* Command3 = nullptr;   // Consultar
    QPushButton* Command4 = nullptr;   // Aceptar
    form_support::FormKeys* m_teclas = nullptr;
    int iColor = 1;
    bool m_soloLista = false;
};
