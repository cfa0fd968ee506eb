#pragma once
#include <QDialog>
#include <QHash>
#include <functional>

#include "labels/ConfEts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// "Configuración de Etiquetas": the designer of one article label layout, with a scaled
// preview of the label.
class frmConfEts : public QDialog {
    Q_OBJECT
public:
    // Opens the designer modally on the layout of that base name.
    static void Entrar(const QString& FEntrada, QWidget* parent = nullptr);
    // The logo dialog of a label logo file (bare name), installed by the program.
    static std::function<void(const QString& fichero, QWidget* parent)>& Dialogo_Logotipo();
    // The help page about EAN codes, in the program folder.
    static QString Pagina_Ayuda_EAN();

    frmConfEts(const QString& FEntrada, QWidget* parent = nullptr);

    // The fields as the files keep them (ticks "1" or "0").
    ConfEts::Campos Campos() const;
    void Etiquetas_Dobles();
    void Redibuja_Etiqueta();
    void Aceptar();

private:
    void Construye();
    void Carga_Etiqueta();
    QLineEdit* caja(const QString& nombre) const { return m_cajas.value(nombre); }
    QCheckBox* marca(const QString& nombre) const { return m_marcas.value(nombre); }
    double valor(const QString& nombre) const;
    void Coloca(QWidget* marcador, const QString& h, const QString& v, double s);
    void Dibuja_Logotipo(QLabel* imagen, const QString& fichero, double s);

    ConfEts::Ficheros m_ficheros;
    QHash<QString, QLineEdit*> m_cajas;
    QHash<QString, QCheckBox*> m_marcas;
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QHash<QString, QWidget*> m_marcadores;
    bool m_cargando = false;
};
