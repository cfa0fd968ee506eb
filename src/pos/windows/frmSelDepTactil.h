#pragma once
#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class EtiquetaTactil;
class QPushButton;

// The touch name picker: one large label per name and two arrows that scroll the list by one.
class frmSelDepTactil : public QDialog {
    Q_OBJECT
public:
    explicit frmSelDepTactil(QWidget* parent = nullptr);

    // The names of "Vendedores" or "Clientes" (any other table gives none) shown modally; the
    // name touched, nothing when the picker is closed without one. `Serie` gives the default
    // customer at the head of the customers' list.
    static std::optional<QString> Entrar(const QString& NTabla_Entrada, const QString& Serie);

    QStringList Nombres_Lista;
    int Primer_Nombre_Visible = 1;

private:
    void Muestra_Nombres();

    std::vector<EtiquetaTactil*> m_etiquetas;   // lblDependiente(1..)
    QPushButton* m_flechas[2] = {nullptr, nullptr};
    std::optional<QString> m_elegido;
};
