#pragma once
#include "../sheets/forms/Bound_Teste.h"
#include "../sheets/forms/Grade_Teste.h"
#include "Janela_Principal_Teste.h"
#include "sheets/forms/frmGenericoBound.h"
#include "shell/Geral_Janela.h"

#include <QStringList>

// The main window with a declaration's view open on a line sheet, clicked in
// its tree as the user opens it, and the keys typed into it through the
// window, as the window system gives them.
class Teste_Ficha_Aberta : public Teste_Janela_Principal
{
protected:
    // A declaration assessed month by month, every month a period.
    inline static const QStringList Mensal{"In_Forma_Apuracao=1", "In_Meses_Periodo=111111111111",
                                           "In_Meses_Real=111111111111"};

    Ficha_Linhas *ficha() const { return qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha()); }
    Grade_Linhas *grade() const { return ficha() ? ficha()->TDBGrid1 : nullptr; }

    // The declaration's view open on the sheet, clicked in its tree.
    void abreVisao(const QString &codigo)
    {
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        QVERIFY(Arvore_Teste::Clica_Codigo_Ficha(*janela, codigo));
        QCOMPARE(VarPublica::Ficha_Corrente, codigo);
    }

    // A declaration of those answers made, its view open on the line sheet,
    // the focus in its grid at the sheet's first place.
    void abreFicha(const QStringList &respostas, const QString &codigo)
    {
        QVERIFY(Grade_Teste::Declaracao(respostas) > 0);
        FAZ(abreVisao(codigo));
        QTRY_VERIFY_WITH_TIMEOUT(grade() && grade()->temLinhaCorrente(), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(grade()->divisaoValores()),
                                  Espera_Maxima_ms);
    }

    frmGenericoBound *lista() const { return qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha()); }

    // Sheet 23 of an establishment with rows of 100,00, open in the view:
    // the establishment's key, 0 on failure.
    int abreLista23(int linhas)
    {
        const int declaracao = Grade_Teste::Declaracao({"In_IPI"});
        const int estabelecimento = Grade_Teste::Estabelecimento(QStringLiteral("000181"));
        if (declaracao <= 0 || estabelecimento <= 0)
            return 0;
        for (int i = 0; i < linhas; ++i)
            if (!Banco::Executa("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos) VALUES (?, '23', ?, 100)",
                                {estabelecimento, Bound_Teste::CNPJ(QStringLiteral("1122233300%1").arg(i + 10))}))
                return 0;
        abreVisao(QStringLiteral("23"));
        return lista() ? estabelecimento : 0;
    }

    void digitaComEnter(const QString &texto)
    {
        Digita_Pela_Janela(janela.get(), texto);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Return);
    }
};
