/*
 * Loads the sheets whose records come as a parent followed by its children: 30 with 31, 32 with
 * 33, 34 with 35, 64 with 65. Le_Grupo reads and stores the parent, Le_Filhos then consumes the
 * child records until another sheet begins, and the closing steps write the child count or apply
 * the consortium leader rules. A tpGrupo carries the parent's key and the counts between these
 * steps, while the read position, the current type and the acceptance flag are globals shared with
 * the rest of the import. Registra_Leitores_Fichas must run before a run's records are read, as it
 * clears the per-run marks and ties record types to readers.
 */
#include "F_ImportarDeclaracao_Pais_Filhos.h"

#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Campos.h"
#include "F_ImportarDeclaracao_Carga.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "F_ImportarDeclaracao_Criticas.h"
#include "F_ImportarDeclaracao_Linha.h"
#include "F_ImportarDeclaracao_Perfil.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"

#include <array>

namespace F_ImportarDeclaracao {

namespace {

bool Parado() { return Posicao_Leitura >= Posicao_Parada; }
// Zero alone means refused; the code here writes -1 for accepted, but any other value counts as
// accepted too.
bool Aceito() { return Registro_Aceito != 0; }

QString Tabela(int indice) { return Tabela_Ficha_Indice(indice); }

// Blank or non-numeric text gives 0, as does a number too large for an int, so a bad order number
// does not stop the record.
int Numero(const QString &texto) { return texto.trimmed().toInt(); }

void Pendencia(const QString &chave, int campo, const QString &mensagem)
{
    grava_erro(QStringLiteral("2"), Sequencia_Registro, chave, campo, mensagem);
}

// One parent and its children; what differs between the four sheets.
struct tpGrupo
{
    QString ficha;          // "30", "32", "34", "64"
    QString filho;          // "31", "33", "35", "65"
    int indice = 100;       // of the record that ended the group, on return
    // Stays 0 when the parent was refused or could not be saved, and Le_Filhos then stores none of
    // the children. Guarda_Resultado puts it back to 0 when the cross checks refuse a company's
    // result.
    qint64 chave = 0;       // the parent's new key; 0 while none is stored
    int filhos = 0;         // children stored
    // Counted before the child is judged, so Regras_Lider can tell a group with no child records
    // from one whose children were refused.
    int lidos = 0;          // child records read
    bool lider = false;     // the declarant leads the consortium (sheet 64)
    bool interrompido = false;
};

// Fills the row from the record and judges it in two stages. The callback runs between them: after
// the field import, so its values stand over whatever the import left in those columns, and before
// the cross checks, so these see the parent key and declaration already in place. It is skipped
// when a field was refused. Nothing is saved here; the caller saves when this returns true.
bool Converte(const QString &ficha, const QString &registro, tpLinha &l, const std::function<void()> &campos)
{
    Registro_Aceito = -1;
    Importa_Registro(ficha, registro, l.registro, 1);
    if (!Aceito())
        return false;
    campos();
    Criticas_Cruzadas(ficha, l.registro);
    return Aceito();
}

// ---------------------------------------------------------------- parents

void Guarda_Operacao(tpGrupo &g, const QString &registro)
{
    auto l = Linha_Nova(Tabela(g.indice));
    if (!l)
        return;
    tpRegistro &r = l->registro;
    const bool aceito = Converte(g.ficha, registro, *l, [&] {
        r.setValue(QStringLiteral("In_Declaracao"), Id_Declaracao_Nova);
        r.setValue(QStringLiteral("In_Ficha"), g.ficha);
        // Starts at zero because the children are not read yet; Le_Grupo writes the real count
        // once the group has ended.
        r.setValue(QStringLiteral("Qt_Remetentes_Destinatarios"), 0);
    });
    if (!aceito)
        return;
    // Cleared only after Converte, so the cross checks still see the five zeros as they came in
    // the record.
    if (r.value(QStringLiteral("Co_Natureza_CNC")).toString().trimmed() == QLatin1String("00000"))
        r.setValue(QStringLiteral("Co_Natureza_CNC"), QString());
    // The order number is the four characters after the four-character type: a record starting
    // "R30 0012" gives 12.
    r.setValue(QStringLiteral("Nu_Ordem"), Numero(registro.mid(4, 4)));
    // Works because the code column has the same name in the code table and in this row; the names
    // are copied into the row so that it can be shown without the tables.
    const auto nome = [&](const char *tabela, const char *codigo, const char *campo) {
        return Consulta_Codigo(QLatin1String(tabela), QLatin1String(codigo), r.value(QLatin1String(codigo)),
                               QLatin1String(campo));
    };
    r.setValue(QStringLiteral("No_Unidade_Medida"), nome("CB_UNIDADE_MEDIDA", "Co_Unidade_Medida", "No_Unidade_Medida"));
    r.setValue(QStringLiteral("No_Moeda"), nome("CB_MOEDA", "Co_Moeda", "No_Moeda"));
    r.setValue(QStringLiteral("No_Tipo_Operacao"), nome("CB_TIPO_OPERACAO", "Co_Tipo_Operacao", "No_Tipo_Operacao"));
    if (!Grava_Linha(*l))
        return;
    // Grava_Linha has just set the rowid. The children store it in In_Seq_Ent_Sai and the closing
    // UPDATE of Le_Grupo searches that column for it, so this relies on the column being the
    // table's integer key.
    const qint64 chave = l->rowid;
    g.chave = chave;
    GravaChaveTXT();
}

void Guarda_Empresa(tpGrupo &g, const QString &registro)
{
    auto l = Linha_Nova(Tabela(g.indice));
    if (!l)
        return;
    tpRegistro &r = l->registro;
    const bool aceito = Converte(g.ficha, registro, *l, [&] {
        r.setValue(QStringLiteral("In_Declaracao"), Id_Declaracao_Nova);
        r.setValue(QStringLiteral("Va_Lucro_Liquido_Per_Base"), 0);
    });
    if (!aceito)
        return;
    r.setValue(QStringLiteral("No_Pais"), Consulta_Codigo(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"),
                                                          r.value(QStringLiteral("Co_Pais")), QStringLiteral("No_Pais")));
    // Here the row's column and the code table's column have different names: the value of
    // In_Tipo_Empresa is searched in Co_Classificacao_Fiscal.
    r.setValue(QStringLiteral("No_Tipo_Empresa"),
               Consulta_Codigo(QStringLiteral("CB_CLASSIFICACAO_FISCAL"), QStringLiteral("Co_Classificacao_Fiscal"),
                               r.value(QStringLiteral("In_Tipo_Empresa")), QStringLiteral("No_Classificacao_Fiscal")));
    if (!Grava_Linha(*l))
        return;
    // The key reaches the group only once the result row exists as well. Without that row
    // Guarda_Resultado would have nothing to open, so a failed insert leaves the key at 0 and the
    // R35 is passed over.
    const qint64 chave = l->rowid;
    GravaChaveTXT();
    // The company's result row, empty until its R35 fills it.
    if (Banco::Insere_Resultado_Lucro_Exterior(int(chave)))
        g.chave = chave;
}

void Guarda_Consorcio(tpGrupo &g, const QString &registro)
{
    auto l = Linha_Nova(Tabela(g.indice));
    if (!l)
        return;
    tpRegistro &r = l->registro;
    if (!Converte(g.ficha, registro, *l, [&] { r.setValue(QStringLiteral("In_Declaracao"), Id_Declaracao_Nova); }))
        return;
    r.setValue(QStringLiteral("N"), Numero(registro.mid(4, 4)));
    // Remembered for Regras_Lider, which needs it after the group has ended, when this row is no
    // longer at hand.
    g.lider = r.value(QStringLiteral("In_Condicao_Declarante")).toString().trimmed() == QLatin1String("1");
    if (!Grava_Linha(*l))
        return;
    const qint64 chave = l->rowid;
    g.chave = chave;
    GravaChaveTXT();
}

// ---------------------------------------------------------------- children

void Guarda_Remetente(tpGrupo &g, int indice, const QString &registro)
{
    auto l = Linha_Nova(Tabela(indice));
    if (!l)
        return;
    tpRegistro &r = l->registro;
    const bool aceito = Converte(g.filho, registro, *l, [&] {
        r.setValue(QStringLiteral("In_Ficha"), g.filho);
        r.setValue(QStringLiteral("In_Seq_Ent_Sai"), g.chave);
    });
    if (!aceito)
        return;
    // Numbered by the children stored so far, not by the record: a refused child uses up no
    // number, so the stored ones run 1, 2, 3 without gaps. Guarda_Participante instead keeps the
    // number that came in the record.
    r.setValue(QStringLiteral("N"), g.filhos + 1);
    r.setValue(QStringLiteral("Co_Pais_N"), Consulta_Codigo(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"),
                                                            r.value(QStringLiteral("Co_Pais")),
                                                            QStringLiteral("Co_Pais_N"))
                                                .toLongLong());
    if (!Grava_Linha(*l))
        return;
    ++g.filhos;
    GravaChaveTXT();
}

// Unlike the other children, this one fills a row that already exists, the empty one
// Guarda_Empresa inserted, so saving it is an UPDATE. It does the steps of Converte by itself
// because the profit has to be computed between the field import and the cross checks, and because
// a refusal by those checks has its own consequence for the group.
void Guarda_Resultado(tpGrupo &g, int indice, const QString &registro)
{
    auto l = Abre_Linha(Tabela(indice), {{QStringLiteral("In_Seq_Empresa"), g.chave}});
    if (!l)
        return;
    tpRegistro &r = l->registro;
    Registro_Aceito = -1;
    Importa_Registro(g.filho, registro, r, 1);
    if (!Aceito())
        return;
    r.setValue(QStringLiteral("In_Seq_Empresa"), g.chave);
    Valor lucro;
    try {
        // The profit that goes to the parent row is the sum of two lines of the result: with 1000
        // in Linha_11 and 250 in Linha_14, the company gets 1250. It is computed before the save,
        // so a failed sum leaves both rows as they were.
        lucro = Valor_De(r, QStringLiteral("Linha_11")) + Valor_De(r, QStringLiteral("Linha_14"));
    } catch (const FalhaCalculo &) {
        // A sum that cannot be computed refuses this record but keeps the parent's key, whereas a
        // refusal by the cross checks below clears it.
        Registro_Aceito = 0;
        return;
    }
    Criticas_Cruzadas(g.filho, r);
    if (!Aceito()) {
        // The company's result was refused: its other records go unstored.
        g.chave = 0;
        return;
    }
    if (!Grava_Linha(*l))
        return;
    GravaChaveTXT();
    ++g.filhos;
    // Replaces the zero that Guarda_Empresa stored; it comes after the result is saved, so the
    // company shows a profit only when its result row holds the lines behind it.
    Executa_Importacao(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = ? "
                                      "WHERE In_Declaracao = ? AND In_Seq_Empresa = ?"),
                       {lucro.paraDouble(), Id_Declaracao_Nova, g.chave});
}

void Guarda_Participante(tpGrupo &g, int indice, const QString &registro)
{
    auto l = Linha_Nova(Tabela(indice));
    if (!l)
        return;
    tpRegistro &r = l->registro;
    const QString ordem = registro.mid(4, 4);
    if (!Converte(g.filho, registro, *l, [&] { r.setValue(QStringLiteral("In_Seq_Pai"), g.chave); }))
        return;
    r.setValue(QStringLiteral("N"), Numero(ordem));
    if (!Grava_Linha(*l))
        return;
    ++g.filhos;
    GravaChaveTXT();
}

// A child whose parent is not stored.
void Sem_Pai(const tpGrupo &g, const QString &registro)
{
    // For sheets 30 and 32 the pendency is recorded even if the child itself was refused; for 64
    // only an accepted child is reported. Nothing is recorded for sheet 34.
    if (g.ficha == QLatin1String("30"))
        Pendencia(QStringLiteral("R31"), 1, QStringLiteral("900705"));
    else if (g.ficha == QLatin1String("32"))
        Pendencia(QStringLiteral("R33"), 1, QStringLiteral("900745"));
    else if (g.ficha == QLatin1String("64") && Aceito())
        Pendencia(registro.left(3), 0, QStringLiteral("900790"));
}

// Reads the children that follow the parent; false when the group ended on a
// child whose sheet may not be filled.
bool Le_Filhos(tpGrupo &g)
{
    for (;;) {
        // Marks where the record starts before its type is looked at.
        Posicao_Registro = Posicao_Leitura;
        Tipo_Corrente = Obtem_Tipo();
        g.indice = Obtem_IndFicha(Tipo_Corrente);
        const QString &tipo = Tipo_Corrente;
        // The group ends at a known sheet other than the child's, at an empty type, at "T9 " or an
        // R8x type, or at the stop position. The record found there has not been read, so the
        // caller can go on from it using g.indice. An unknown type, index 100, does not end the
        // group by itself and is read as one more record of it.
        if ((!tipo.endsWith(g.filho) && g.indice != 100) || tipo.isEmpty() || tipo == QLatin1String("T9 ")
            || tipo.startsWith(QLatin1String("R8")) || Parado())
            return true;
        const QString registro = Obtem_Registro_TXT();
        if (Parado())
            return true;
        ++g.lidos;
        if (Critica_Perfil(registro.left(4).trimmed()) == 0)
            return false;
        // Tested on each turn because the key can go back to 0 midway through the group. The
        // record has been read by now, so the loop still advances.
        if (g.chave == 0) {
            Sem_Pai(g, registro);
            continue;
        }
        if (!Aceito())
            continue;
        const int indice = g.indice;
        if (g.filho == QLatin1String("35"))
            Guarda_Resultado(g, indice, registro);
        else if (g.filho == QLatin1String("65"))
            Guarda_Participante(g, indice, registro);
        else
            Guarda_Remetente(g, indice, registro);
    }
}

// A file that lists another company before the declarant's own row: the
// first was taken as the leader's row; the mark goes to the declarant's, and
// the other stays an ordinary participant. Gives back whether it moved it.
bool Leva_Marca_Lider_Ao_Declarante(const QVariant &consorcio, const QString &cnpj)
{
    // Exactly one row must carry the declarant's CNPJ: with none there is nobody to mark, and with
    // several the leader would be ambiguous.
    const qint64 propria = Conta_Linhas(QStringLiteral("SELECT count(*) FROM PJ_PARTICIPANTES_CONSORCIO "
                                                       "WHERE Nu_CNPJ_Participante = ? AND In_Seq_Pai = ?"),
                                        {cnpj, consorcio});
    if (propria != 1)
        return false;
    // '0' marks the leader and '1' an ordinary participant. One statement rewrites the whole
    // consortium: with the other company at '0' and the declarant at '1', they end as '1' and '0',
    // so there is no moment with two leaders or none.
    return Executa_Importacao(QStringLiteral("UPDATE PJ_PARTICIPANTES_CONSORCIO SET In_Lider_64 = CASE WHEN "
                                             "Nu_CNPJ_Participante = ? THEN '0' ELSE '1' END WHERE In_Seq_Pai = ?"),
                              {cnpj, consorcio});
}

// The consortium leader rules, once the group has ended.
void Regras_Lider(tpGrupo &g)
{
    // A table name cannot be bound as a value, so the quoted name from the schema is placed in the
    // SQL text below.
    const QString tabela = Schema::tabelaSegura(Banco::db(), VarPublica::Tabela_Ficha[64]);
    if (g.chave == 0 || tabela.isEmpty())
        return;
    // A leader with no R65 at all is undone: the consortium row already stored is deleted and the
    // record marked as refused.
    if (g.lider && g.lidos == 0) {
        Pendencia(QStringLiteral("R64 "), 0, QStringLiteral("901345"));
        Registro_Aceito = 0;
        Executa_Importacao(QStringLiteral("DELETE FROM %1 WHERE In_Seq_Participacoes = ? AND In_Declaracao = ?").arg(tabela),
                           {g.chave, Id_Declaracao_Nova});
        return;
    }
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const qint64 declarante = Conta_Linhas(QStringLiteral("SELECT count(*) FROM PJ_PARTICIPANTES_CONSORCIO "
                                                          "WHERE Nu_CNPJ_Participante = ? AND In_Lider_64 = '0' "
                                                          "AND In_Seq_Pai = ?"),
                                           {d.Nu_CNPJ.trimmed(), g.chave});
    // The mark is moved only when the declarant does not hold it yet; if either test succeeds the
    // consortium stays.
    if (declarante != 0 || Leva_Marca_Lider_Ao_Declarante(g.chave, d.Nu_CNPJ.trimmed()))
        return;
    // A consortium the declarant leads without being among its participants
    // is not kept; say so, naming it.
    QSqlQuery q(Banco::db());
    // The condition on In_Condicao_Declarante leaves alone a consortium that the declarant does
    // not lead: no row comes back and the routine ends here.
    if (!Executa_Importacao(QStringLiteral("SELECT Nu_CNPJ_Consorcio FROM %1 WHERE In_Seq_Participacoes = ? "
                                           "AND In_Condicao_Declarante = '1' AND In_Declaracao = ?")
                                .arg(tabela),
                            {g.chave, Id_Declaracao_Nova}, &q)
        || !q.next())
        return;
    // The number has to be read before the DELETE removes the row, and the query is finished so
    // that it no longer holds the table being changed.
    const QString consorcio = q.value(0).toString().trimmed();
    q.finish();
    if (!Executa_Importacao(QStringLiteral("DELETE FROM %1 WHERE In_Seq_Participacoes = ? AND In_Condicao_Declarante = '1' "
                                           "AND In_Declaracao = ?")
                                .arg(tabela),
                            {g.chave, Id_Declaracao_Nova}))
        return;
    grava_erro(QStringLiteral("2"), Sequencia_Registro, QStringLiteral("R64 "), 0,
               Geral::Obtem_Mensagem(QStringLiteral("901346")).replace(QStringLiteral("#1"), consorcio));
}

// On return indice tells the caller which record comes next, as Le_Filhos found it. When the group
// is abandoned before the children are read, indice keeps the value it came with.
void Le_Grupo(int &indice, const QString &ficha, const QString &filho)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(LerFicha%1)").arg(ficha);
    tpGrupo g;
    g.ficha = ficha;
    g.filho = filho;
    g.indice = indice;
    const QString registro = Obtem_Registro_TXT();
    if (Parado())
        return;
    if (Critica_Perfil(registro.left(4).trimmed()) == 0 || Codigo_Ficha(indice) != ficha)
        return;
    const bool operacao = ficha == QLatin1String("30") || ficha == QLatin1String("32");
    // A refused operation leaves here with its children unread. A refused company or consortium
    // goes on instead, so that Le_Filhos consumes its children with the key at 0.
    if (!Aceito() && operacao)
        return;
    if (Aceito()) {
        // The call also sets the mark for the sheet, before the record is converted: a first type
        // 5 operation that is refused later still counts as the one allowed.
        if (operacao && Controla_Operacao_Tipo5(registro.mid(24, 1), ficha) == 0) {
            Pendencia(QStringLiteral("R") + ficha, 1, ficha == QLatin1String("30") ? QStringLiteral("900035")
                                                                                     : QStringLiteral("900045"));
            return;
        }
        if (operacao)
            Guarda_Operacao(g, registro);
        else if (ficha == QLatin1String("34"))
            Guarda_Empresa(g, registro);
        else
            Guarda_Consorcio(g, registro);
    }
    const bool completo = Le_Filhos(g);
    // Handed back even when the group was cut short, since the children already read must not be
    // taken again.
    indice = g.indice;
    if (!completo || Parado())
        return;
    // Counts the children stored, not those read: of three read with one refused, 2 is written.
    if (operacao && g.chave != 0)
        Executa_Importacao(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Qt_Remetentes_Destinatarios = ? "
                                          "WHERE In_Declaracao = ? AND In_Ficha = ? AND In_Seq_Ent_Sai = ?"),
                           {g.filhos, Id_Declaracao_Nova, ficha, g.chave});
    if (ficha == QLatin1String("64"))
        Regras_Lider(g);
}

}

void LerFicha30(int &indice) { Le_Grupo(indice, QStringLiteral("30"), QStringLiteral("31")); }
void LerFicha32(int &indice) { Le_Grupo(indice, QStringLiteral("32"), QStringLiteral("33")); }
void LerFicha34(int &indice) { Le_Grupo(indice, QStringLiteral("34"), QStringLiteral("35")); }
void LerFicha64(int &indice) { Le_Grupo(indice, QStringLiteral("64"), QStringLiteral("65")); }

// Allows one type 5 operation per sheet in a run: -1 lets the record in, 0 refuses it. The first
// "5" for sheet 30 sets its mark and gives -1, the second gives 0, and sheet 32 has a mark of its
// own. Other types and other sheets pass without touching the marks.
int Controla_Operacao_Tipo5(const QString &tipo_operacao, const QString &ficha)
{
    if (tipo_operacao != QLatin1String("5"))
        return -1;
    int *marca = ficha == QLatin1String("30") ? &Operacao5_Ficha30
                 : ficha == QLatin1String("32") ? &Operacao5_Ficha32
                                                : nullptr;
    if (!marca)
        return -1;
    if (*marca)
        return 0;
    *marca = -1;
    return -1;
}

void Registra_Leitores_Fichas()
{
    // State left by an earlier run would otherwise leak into this one; a mark still set would
    // refuse its first type 5 operation.
    Operacao5_Ficha30 = Operacao5_Ficha32 = 0;
    Sufixo_Estabelecimento.clear();
    Seq_Estabelecimento = 0;
    // Every run installs them: their names are made once.
    static const std::array<QString, 100> tipos = [] {
        std::array<QString, 100> t;
        // Padded to two digits to match the types in the records: 4 becomes "R04".
        for (int n = 0; n < 100; ++n)
            t[n] = QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0'));
        return t;
    }();
    const auto registra = [](std::initializer_list<int> fichas, void (*leitor)(int &)) {
        for (int n : fichas) {
            const QString &tipo = tipos[n];
            // A reader already registered for the type is kept, so calling this again for another
            // run replaces nothing.
            if (!Leitor_Registrado(tipo))
                Registra_Leitor(tipo, [leitor](int i) { leitor(i); });
        }
    };
    // Sheets 31, 33, 35 and 65 are in none of these lists: their records are consumed by the
    // reader of their parent.
    registra({4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18, 27, 29, 36, 37, 38, 39, 40, 46, 47, 48, 49, 50, 51, 69, 70},
             &LerTrimestreColuna);
    registra({11, 16}, &LerMesColuna);
    registra({67}, &LerFicha67);
    registra({59}, &LerFicha59);
    registra({19}, &LerFichaIPI);
    registra({30}, &LerFicha30);
    registra({32}, &LerFicha32);
    registra({34}, &LerFicha34);
    registra({64}, &LerFicha64);
    registra({28, 41, 42, 43, 44, 45, 52, 53, 54, 55, 56, 57, 58, 60, 61, 62, 63, 66}, [](int &i) {
        // A copy, because the global changes as further records are read.
        QString tipo = Tipo_Corrente;
        LerFichaLista(i, tipo);
    });
    // The form of taxation decides whether sheet 68 is kept by quarter or by month.
    registra({68}, [](int &i) {
        // Looked up when an R68 is read rather than at registration, so the choice follows the
        // declaration current at that moment.
        const QString &forma = User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao;
        if (forma == QLatin1String("6") || forma == QLatin1String("7"))
            LerTrimestreColuna(i);
        else
            LerMesColuna(i);
    });
}

}
