#pragma once
#include "masters/windows/ventana_localizacion.h"

class QMdiArea;

// "Localización de Proveedores": the supplier search. Orden is "Proveedor", "Población" or
// "Provincia"; iMision 0 opens the chosen supplier in its card, 1 (document editor), 2
// (document search), 3 (invoice grouping) and 4 (price history) hand its code and name to
// Devolucion.
class frmLocProveedores : public Ventana_Localizacion {
    Q_OBJECT
public:
    static frmLocProveedores* Abierta();
    // Opens the search (the open one keeps its filters and list) with this order and mode.
    static frmLocProveedores* Entrar(const QString& Orden, int iMision, QMdiArea* area = nullptr,
                                     std::function<void(const QString& codigo, const QString& nombre)> Devolucion = {});
    // The document editor, for a name that several suppliers share: the notice, the name in
    // the name filter and the search.
    void Varios_Con_Nombre(const QString& nombre);

    explicit frmLocProveedores(QWidget* parent = nullptr);

protected:
    void Abre_Ficha(const QString& codigo, const QString& nombre) override;
    bool Borra_Fila(const QString& codigo, const QString& nombre) override;
    void Imprime_Lista(int Num_Parametros) override;
};
