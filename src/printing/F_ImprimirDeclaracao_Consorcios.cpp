// The printers of the consortia: the declarant's participations of sheet 64
// and, under a consortium that the declarant leads, its participants of sheet
// 65 with their total.
#include "F_ImprimirDeclaracao.h"
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Impressao_Registros.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "sheets/forms/Config_Bound.h"
#include "sheets/model/Config_Fichas.h"

namespace F_ImprimirDeclaracao {

namespace {

using namespace Impressao_Registros;

// The consortium's revenue over its participants.
constexpr QStringView Padrao_Receita_Consorcio = u"###,###,###,##0.00";

QString CNPJ(const QString &numero)
{
    return Mascara::formata(numero, Mascara::Padrao_CNPJ);
}

// The mode changes only the label of the consortium's revenue, with or without a space before its
// colon. Everything else in the block is the same for both callers.
enum class Modo { Tela, Pasta };

// A number and its label, then the CNPJ at the column when it is whole.
void Numero_CNPJ(const Registros &r, const QString &rotulo, const char *campo, int coluna)
{
    // The caller puts the leading dot in the label, so the row's N and the text join into one
    // phrase such as "1.CNPJ do Consórcio:". The row must carry both N and the named CNPJ field.
    Fonte(9, false);
    Avanca(0.5, 3);
    Texto_Aberto(Ordem(Campo(r, "N"), 4) + rotulo);
    const QString cnpj = Aparado(Campo(r, campo));
    // Whole means 14 characters after trimming; the digits themselves are not checked. A blank or
    // partial number leaves the column empty instead of printing a half-filled mask.
    if (cnpj.size() == 14)
        Linha_Na_Coluna(coluna, CNPJ(cnpj));
    else
        Linha_Em_Branco();
}

// Prints the current row only and never moves the list, so the caller does the walking. The block
// takes five printed rows, which is the 5 that Imprime_Ficha_Consorcios adds to its page count; a
// row added here must be added there too.
void Bloco_Participacao(const Registros &r, Modo modo)
{
    Numero_CNPJ(r, QStringLiteral(".CNPJ do Consórcio:"), "Nu_CNPJ_Consorcio", 25);
    Avanca(0.25, 3);
    // Only the code 1 prints as leader. Any other value, a blank one included, prints as
    // participant.
    Texto_Linha(Aparado(Campo(r, "In_Condicao_Declarante")) == u"1"
                    ? QStringLiteral("     Condição do Declarante no Consórcio: Líder")
                    : QStringLiteral("     Condição do Declarante no Consórcio: Participante"));
    Avanca(0.25, 3);
    Texto_Aberto(modo == Modo::Tela ? QStringLiteral("     Receita do Consórcio : ")
                                    : QStringLiteral("     Receita do Consórcio :"));
    A_Direita(Montante(Campo(r, "Va_Receita_Consorcio")));
    Avanca(0.25, 3);
    // Unlike the consortium's number above, the leader's CNPJ goes through the mask whatever its
    // length.
    Texto_Linha(QStringLiteral("     CNPJ da Empresa Líder: ") + CNPJ(Aparado(Campo(r, "Nu_CNPJ_Empresa_Lider"))));
    Avanca(0.25, 3);
    Texto_Aberto(QStringLiteral("     Receita do Declarante no Consórcio : "));
    A_Direita(Montante(Campo(r, "Va_Receita_Participacao")));
    Linha_Em_Branco();
}

// The consortium above its participants.
void Identificacao_Consorcio(const QString &cnpj, const QString &receita)
{
    // The revenue arrives already formatted, because one caller holds it as text from the screen's
    // record and the other as a value of the parent row.
    Avanca(0.25, 3);
    Texto_Linha(QStringLiteral("CNPJ do Consórcio: ") + CNPJ(cnpj));
    Avanca(0.25, 3);
    Texto_Aberto(QStringLiteral("Receita do Consórcio: "));
    A_Direita(receita);
    Linha_Em_Branco();
}

// The participants with their total; false once the run was cancelled.
void Participantes(const QString &rotuloReceita)
{
    Soma_Armazenada total;
    int linhas = 0;
    // The walk starts at the list's current row and leaves the list at its end; it does not
    // rewind, so a second call on the same list would find no rows.
    for (Registros &r = Registros_Ficha; !r.Fim(); r.Proximo()) {
        if (Cancelado())
            return;
        // Sixteen participants a page.
        if (linhas > 45) {
            // Each participant adds 3. After fifteen the count is 45, which is not above 45, so
            // the sixteenth still fits; at 48 the seventeenth starts a new page. A refused page
            // ends the list without its total.
            if (!Nova_Pagina(QStringLiteral("65")))
                return;
            linhas = 0;
        }
        Numero_CNPJ(r, QStringLiteral(".CNPJ da Empresa Participante:"), "Nu_CNPJ_Participante", 36);
        const QVariant receita = Campo(r, "Va_Receita_Participante");
        Avanca(0.25, 3);
        Texto_Aberto(rotuloReceita);
        A_Direita(Montante(receita));
        Linha_Em_Branco();
        // The sum takes the stored value, not the printed text, so the formatting of the single
        // amounts cannot affect the total.
        Acumula(total, receita);
        linhas += 3;
    }
    // Reached only when the list was walked to its end, so a cancelled list never shows a partial
    // total.
    Avanca_Na_Coluna(0.25);
    Regua();
    PrintSurface::printer().setBold(true);
    Avanca(0.5, 3);
    Texto_Aberto(QStringLiteral("TOTAL"));
    A_Direita(total.formata(Padrao_Montante));
}

// A field of the consortium on screen; the consortium must still be there.
QString Campo_Consorcio_Corrente(const QString &campo)
{
    // The values come from the table of sheet 64, since the rows of sheet 65 describe
    // participants. An empty reply is taken as a missing record, so a consortium whose field is
    // blank raises the same error.
    const QString valor = Config_Bound::Obtem_Campo_Participacao_Consorcio(VarPublica::Tabela_Ficha[64], campo);
    if (valor.isEmpty())
        throw RuntimeError::Raised(RuntimeError::Error{RuntimeError::NoCurrentRecord,
                                                       QStringLiteral("O consórcio da ficha não está mais gravado.")});
    return valor;
}

}

void Imprime_Ficha_Consorcios()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Consorcios)");
    Protege([] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("64"));
        if (!Nova_Pagina(QStringLiteral("64")))
            return;
        int linhas = 0;
        for (Registros &r = Registros_Ficha; !r.Fim(); r.Proximo()) {
            if (Cancelado())
                return;
            // Ten participations a page.
            if (linhas > 45) {
                // A block adds 5. After nine the count is 45 and a tenth still fits; at 50 the
                // next one needs a new page.
                if (!Nova_Pagina(QStringLiteral("64")))
                    return;
                linhas = 0;
            }
            Bloco_Participacao(r, Modo::Tela);
            linhas += 5;
        }
    });
}

void Imprime_Consorcio(Registros &participacoes)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Consorcio)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("64"));
        if (!Nova_Pagina(QStringLiteral("64")))
            return;
        // One consortium takes one page here. Imprime_Consorcios steps through the parent list and
        // calls this once per row.
        Bloco_Participacao(participacoes, Modo::Pasta);
    });
}

void Imprime_Ficha_Participantes_Consorcio()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Participantes_Consorcio)");
    Protege([] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("65"));
        if (!Nova_Pagina(QStringLiteral("65")))
            return;
        // On screen no parent list is loaded, so the consortium's number and revenue are fetched
        // from its own record; an error raised here stops the sheet before any participant prints.
        const QString cnpj = Campo_Consorcio_Corrente(QStringLiteral("Nu_CNPJ_Consorcio"));
        const QString receita = Campo_Consorcio_Corrente(QStringLiteral("Va_Receita_Consorcio"));
        Fonte(9, false);
        Identificacao_Consorcio(cnpj, Mascara::formata(receita, Padrao_Receita_Consorcio));
        Participantes(QStringLiteral("     Receita do Participante (R$)"));
    });
}

void Imprime_Participantes_Consorcio()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Participantes_Consorcio)");
    Protege([] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("65"));
        // No new page is asked for: the participants follow the consortium that Imprime_Consorcio
        // has just printed, set off by a title between rules.
        Linha_Em_Branco();
        Fonte(11, true);
        Titulo_Entre_Reguas(0.25, 0.25);
        Linha_Em_Branco();
        Fonte(9, false);
        // Tested before the heading, so an empty list prints the notice alone, with neither the
        // consortium's identification nor a total of zero.
        if (Registros_Ficha.Vazio()) {
            // Only the leader of a consortium lists its participants.
            Fonte(11, true);
            for (int i = 0; i < 3; ++i)
                Linha_Em_Branco();
            Texto_Linha(QString(15, u' ') + QStringLiteral("Informações sobre Participantes do Consórcio apenas para"));
            Linha_Em_Branco();
            Texto_Linha(QString(17, u' ') + QStringLiteral("Declarante na condição de Empresa Líder do Consórcio"));
            return;
        }
        // In a folder run the parent list stands on the consortium being printed, so its row
        // supplies the heading without another query.
        Identificacao_Consorcio(Aparado(Registros_Pai.Campo(QStringLiteral("Nu_CNPJ_Consorcio"))),
                                Montante(Registros_Pai.Campo(QStringLiteral("Va_Receita_Consorcio")),
                                         Padrao_Receita_Consorcio));
        Participantes(QStringLiteral("     Receita do Participante "));
    });
}

}
