#pragma once
#include <QDialog>
#include <map>

class QLabel;
class QLineEdit;

// "Arqueo: billetes y monedas en caja": the notes and coins counted against the cash expected.
// Logic: Arqueo:: (cash/Arqueo.h). Nothing is stored.
class frmArqueo : public QDialog {
    Q_OBJECT
public:
    // Shows the count modally with the cash expected (cents).
    static void Entrar(qint64 Total, QWidget* parent = nullptr);

    explicit frmArqueo(qint64 Total, QWidget* parent = nullptr);
    ~frmArqueo() override;

    void Calcula_Arqueo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Tecla(int indice);
    void Suma(QLineEdit* caja, double cuanto);

    std::map<int, QLineEdit*> m_cajas;   // cents per piece to its box
    QLineEdit* m_actual = nullptr;
    QLabel* lblCaja = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDescuadre = nullptr;
    qint64 m_esperado = 0;
    bool m_ocupado = false;
};
