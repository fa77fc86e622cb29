/*
 * Carries values between a form's widgets and the same-named checks on plain values: each function
 * reads its control, calls the other overload and applies the outcome to the control.
 */
#include "Criticas_Janela.h"

#include "Formularios_Janela.h"
#include "foundation/Criticas.h"
#include "platform/FieldEntry.h"
#include "platform/RecordSourceModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace Criticas {

bool Valida_CPF_Representante(QWidget *formulario, RecordSourceModel &dados, int linha, QLineEdit *campo,
                              const QString &tipoCampo)
{
    if (!campo)
        return false;
    // The label is sought at any depth under the form; without a form or label the check gets an
    // empty title.
    const QLabel *titulo = formulario ? formulario->findChild<QLabel *>(QStringLiteral("lblTituloForm")) : nullptr;
    const Resultado_CPF_Representante r = Valida_CPF_Representante(
        Formularios::Valor_Campo(campo), tipoCampo, dados.value(linha, QStringLiteral("Nu_CPF_Representante")).toString(),
        dados.value(linha, QStringLiteral("Nu_CPF_Responsavel")).toString(), titulo ? titulo->text() : QString());
    if (r.valorDevolvido)
        campo->setText(*r.valorDevolvido);
    // A disabled widget cannot take focus, yet r.recusa is still returned.
    if (r.devolveFoco && campo->isEnabled())
        FieldEntry::devolveFoco(campo);
    if (r.atualizaDados)
        dados.refresh();
    return r.recusa;
}

void Avisa_Retificadora(QCheckBox *caixa, const QString &titulo)
{
    if (!caixa)
        return;
    int valor = caixa->isChecked() ? 1 : 0;
    // An int argument selects the other overload, so this does not recurse.
    Avisa_Retificadora(valor, titulo);
    if (valor == 1)
        caixa->setChecked(true);
}

}
