#pragma once
#include "masters/windows/ventana_localizacion.h"

class QMdiArea;

// "Localización de Dependientes": the seller search. iMision 0 opens the chosen seller in its
// card; 3 (appointment book) and 4 (appointment form) hand its code and name to Devolucion.
class frmLocVendedores : public Ventana_Localizacion {
    Q_OBJECT
public:
    static frmLocVendedores* Abierta();
    // Opens the search (the open one keeps its filters and list) with this order and mode.
    static frmLocVendedores* Entrar(const QString& Orden, int iMision, QMdiArea* area = nullptr,
                                    std::function<void(const QString& codigo, const QString& nombre)> Devolucion = {});

    explicit frmLocVendedores(QWidget* parent = nullptr);

protected:
    void Abre_Ficha(const QString& codigo, const QString& nombre) override;
    bool Borra_Fila(const QString& codigo, const QString& nombre) override;
    void Imprime_Lista(int Num_Parametros) override;
};
