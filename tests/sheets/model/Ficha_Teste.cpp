/*
 * Drives the sheet engine from a test without its windows, working on the global state in
 * VarPublica, User_Types_Public and the Banco connection. A test opens a database, sets up the
 * current declaration, and mounts a sheet with Monta. It then types into cells, runs the formulas
 * and reads the grid back. Cells are addressed by item number, which Linha turns into a row, and
 * by grid column, where values start at 2. Since the state is global, a later setup replaces what
 * an earlier one left.
 */
#include "Ficha_Teste.h"

#include "Dicionario_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace Ficha_Teste {

bool Abre_Fixture(const QString &pasta, QString *erro)
{
    return Abre_Banco(pasta, Dicionario_Teste::Pasta_Fixture(), erro);
}

bool Abre_Banco(const QString &pasta, const QString &pastaFixture, QString *erro)
{
    const QString banco = QDir(pasta).filePath(QStringLiteral("fixture.db"));
    if (!Dicionario_Teste::Monta_Banco(pastaFixture, banco, erro))
        return false;
    if (!Banco::Conecta(banco, erro))
        return false;
    // The dictionary is loaded only after Conecta, so that it comes from the database just built.
    Carrega_Dicionario();
    Banco::Carrega_Tabelas_Fichas();
    // Declaration 1 is the number that Declaracao_Basica makes current and that Grava_Linha writes
    // in its rows.
    if (!Executa(QStringLiteral("INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES (1, '11222333000181')"))) {
        *erro = QStringLiteral("declaração 1 não incluída");
        return false;
    }
    return true;
}

void Carrega_Dicionario()
{
    Geral::Carrega_Simbolos();
    Geral::Carrega_Mascaras();
    Geral::Carrega_Dicionario_Fichas();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
}

void Declaracao_Basica()
{
    // Clearing first keeps a field that is not set below from carrying over a previous test's
    // value.
    User_Types_Public::Limpa_Declaracao_Corrente();
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    d.In_Declaracao = 1;
    d.In_Situacao_Declaracao = QStringLiteral("0");
    d.Da_Periodo_Inicial = QStringLiteral("0101");
    d.Da_Periodo_Final = QStringLiteral("3112");
    d.In_Forma_Tributacao = QStringLiteral("1");
    d.In_Forma_Apuracao = QStringLiteral("2");
    d.In_Qualificacao_PJ = QStringLiteral("1");
    d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    d.In_Refis = QStringLiteral("0");
    d.In_Lucro_Exterior = QStringLiteral("0");
    d.In_Trimestres_Real = QStringLiteral("1111");
    d.In_Trimestres_Presumido = QStringLiteral("0000");
    d.In_Trimestres_Arbitramento = QStringLiteral("0000");
    d.In_Trimestres_Periodo = QStringLiteral("1111");
    d.In_Periodos_Estimativa = QStringLiteral("0000");
    d.In_Meses_Periodo = QStringLiteral("111111111111");
    d.In_Meses_Real = QStringLiteral("111111111111");
}

void Declaracao_Padrao()
{
    // This has to come first, because it clears the whole declaration and would wipe the fields
    // set below.
    Declaracao_Basica();
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("0");
    d.In_AtivRural = QStringLiteral("0");
    d.In_Trimestres_Apuracao_IR_CSLL = QStringLiteral("1111");
    d.In_Meses_Presumido = QStringLiteral("000000000000");
    VarPublica::Recalculo_Pendente = 0;
    VarPublica::Forma_Calculo_Mes.fill(QStringLiteral("0"));
}

void Sem_Ficha_Aberta()
{
    VarPublica::Ficha_Corrente.clear();
    VarPublica::Dialogo_Modal_Aberto = 0;
    VarPublica::Verificacao_Em_Curso = 0;
}

bool Monta(const QString &ficha)
{
    Config_Fichas::Carrega_Dicionario_Ficha(ficha);
    // On false the sheet's dictionary is already loaded but its columns and lines are not, so the
    // grid must not be used as this sheet's.
    if (!Config_Fichas::Define_Periodo_Ficha(ficha))
        return false;
    Config_Fichas::Monta_Colunas_Periodo(VarPublica::Tipo_Periodo, ficha);
    Config_Fichas::Carrega_Linhas_Ficha(1, ficha);
    User_Types_Public::Carrega_Valores_Transportados(ficha);
    return true;
}

int Linha(int item)
{
    const QList<int> &porItem = VarPublica::Linha_Por_Item;
    if (item < 1 || item >= porItem.size())
        return -1;
    const int r = porItem[item];
    // The row's own item is compared because an entry may point to another line: if entry 7 holds
    // row 0 and row 0 carries item 1, item 7 gives -1.
    return VarPublica::Linhas_Ficha[r][Config_Fichas::Col_Linha::Item].toInt() == item ? r : -1;
}

QString &Celula(int item, int coluna)
{
    // A missing cell yields this shared spare string, emptied at each miss, so a write to it never
    // reaches the grid. A reference to a real cell should not be kept once the matrix is refilled.
    static QString nenhuma;
    const int r = Linha(item);
    if (r < 0 || coluna < 0 || coluna >= VarPublica::Matriz_Valores[r].size()) {
        qWarning() << "cell of item" << item << "column" << coluna << "is not in the sheet";
        nenhuma.clear();
        return nenhuma;
    }
    return VarPublica::Matriz_Valores[r][coluna];
}

void Digita(int item, int coluna, const QString &texto)
{
    Celula(item, coluna) = texto;
}

QStringList Celulas(int item)
{
    const int r = Linha(item);
    return r < 0 ? QStringList() : VarPublica::Matriz_Valores[r].mid(2);
}

void Preenche(const QString &texto)
{
    for (QStringList &linha : VarPublica::Matriz_Valores)
        for (int c = 2; c < linha.size(); ++c)
            linha[c] = texto;
}

QString Guardado(const QString &ficha, int item, int periodo, int colunaValor)
{
    return User_Types_Public::Obtem_Valor_Transportado(ficha, item, periodo, colunaValor);
}

int Ultima_Coluna()
{
    // The last column is itself a valid index, so loops run up to and including it.
    return User_Types_Public::Definicao_Ficha.Nu_Max_Colunas;
}

void Calcula_Formulas(const QString &ficha, int passos)
{
    using namespace Config_Fichas;
    const Fonte_Ficha fonte;
    // Results go back into the grid at once, in list order. If line A adds line B but comes before
    // it, the first pass can give A only the old B; a second pass picks up the new one. Longer
    // chains in that order need more passes.
    for (int passo = 0; passo < passos; ++passo) {
        for (int k = 1; k <= VarPublica::Valores_Por_Periodo; ++k)
            for (int r : Linhas_Lista(Lista::Formula, k)) {
                if (r < 0)
                    continue;
                const QString formula = VarPublica::Linhas_Ficha[r][Col_Linha::Total(k)];
                for (int c = 2; c <= Ultima_Coluna(); ++c) {
                    const int captacao = Obtem_Captacao_Celula(r, c);
                    // The formula of value column k applies only to grid columns that map to k.
                    // Cells whose capture code is neither 2 nor 3 keep their text.
                    if (Coluna_Valor_Grade(c) != k || formula.isEmpty() || (captacao != 2 && captacao != 3))
                        continue;
                    VarPublica::Matriz_Valores[r][c] =
                        Calculo_Generico::Avalia_Formula(fonte, formula, r, c, ficha).texto();
                }
            }
    }
}

int Linha_Fora_Da_Faixa()
{
    for (int r = 0; r < VarPublica::Linhas_Ficha.size(); ++r)
        for (int c = 2; c <= Ultima_Coluna(); ++c)
            if (Config_Fichas::Obtem_Captacao_Celula(r, c) == 2) {
                Valor v;
                // Text that does not read as a number counts as out of range too. The first such
                // row is returned, and -1 means that none was found.
                if (Valor::tentaLer(VarPublica::Matriz_Valores[r][c], v) != Mascara::Leitura::Numero
                    || !v.naFaixaDeclaracao())
                    return r;
            }
    return -1;
}

bool Mostra_Valor(const QString &texto, const QString &esperado)
{
    Valor v;
    // Comparing numbers rather than text lets different spellings of one amount match. Text that
    // is not a number fails even when both strings are equal.
    return Valor::tentaLer(texto, v) == Mascara::Leitura::Numero && v == Valor::leRegional(esperado);
}

Celula_Texto Le_Celula(const QString &texto)
{
    // Splits item@column=text: "12@3=1.500,00" gives item 12, column 3 and "1.500,00". Both marks
    // must be present, in that order; a later "=" stays in the text.
    const int arroba = texto.indexOf(u'@');
    const int igual = texto.indexOf(u'=');
    return {texto.left(arroba).toInt(), texto.mid(arroba + 1, igual - arroba - 1).toInt(), texto.mid(igual + 1)};
}

QList<int> Itens(const QString &texto)
{
    const QStringList partes = texto.split(u'-');
    QList<int> itens;
    // "3-6" gives 3, 4, 5, 6. A lone "5" is both first and last part and gives just 5, while "6-3"
    // gives an empty list.
    for (int i = partes.first().toInt(); i <= partes.last().toInt(); ++i)
        itens << i;
    return itens;
}

bool Grava_Linha(const QString &tabela, const QVariantList &camposValores)
{
    if (!Schema::tabelaExiste(Banco::db(), tabela))
        return false;
    QStringList campos{QStringLiteral("In_Declaracao")};
    QVariantList valores{1};
    // The list alternates column name and value, and a trailing name without a value is ignored.
    // In_Declaracao is already in place, so callers leave it out.
    for (qsizetype i = 0; i + 1 < camposValores.size(); i += 2) {
        const QString campo = camposValores[i].toString();
        if (!Schema::colunaExiste(Banco::db(), tabela, campo))
            return false;
        campos << campo;
        valores << camposValores[i + 1];
    }
    // One marker per column, the declaration number included: two pairs give "?,?,?". Names go
    // into the SQL text, hence the schema checks above, while values are bound.
    const QString marcas = QStringList(QList<QString>(campos.size(), QStringLiteral("?"))).join(u',');
    return Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, campos.join(u','), marcas), valores);
}

bool Executa(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Banco::db());
    q.prepare(sql);
    // Values are bound by position, so their order must be that of the markers in the SQL.
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (q.exec())
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

bool Esvazia(const QStringList &tabelas)
{
    // Stops at the first table that is unknown or cannot be emptied; those before it in the list
    // have already lost their rows, whatever the declaration.
    for (const QString &tabela : tabelas)
        if (!Schema::tabelaExiste(Banco::db(), tabela) || !Executa(QStringLiteral("DELETE FROM %1").arg(tabela)))
            return false;
    return true;
}

}

// Qt Test finds this overload through the argument's type, to print a Valor when a comparison
// fails. It frees the result with delete[], which is why the text is copied by qstrdup.
char *toString(const Valor &valor)
{
    return qstrdup(valor.texto().toUtf8().constData());
}
