/*
 * Maps constraint names found in a database error's text to messages a user can read. A table of
 * names per table code is built on the first call and then only read. An error goes through it in
 * three steps: the code picks the list, the longest name held in the text picks the row, and the
 * row decides the wording. Duplicate keys get a full sentence, some with values from the record,
 * and other rows give a label for a general sentence. Where no label results, the server's text is
 * raised unchanged.
 */
#include "PEuErroBanco.h"
#include "PEuParam.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <vector>

namespace {

// A constraint and what it means: a duplicate-key sentence, a label, an optional table
// (1 to 5) or nothing.
struct ErroBancoNome {
  // Searched as a case-sensitive part of the message. The pointer is not owned, so it has to be a
  // string literal or something else that outlives the table. Rows are filled by position, so the
  // order of these four members matters.
  const char* Nome;
  const char* Rotulo;  // label, or the sentence of a duplicate key
  // Above 0 it takes the place of Rotulo: the label is then the name the parameters give to that
  // optional table.
  int TabOp = 0;
  bool Duplicada = false;
};

// Constraint names are grouped by table code because one name can mean different things.
// FKFLAN_FCXA is "Conta/Caixa" for code 208, where the entry holds the wrong code, and
// "Lançamento" for 205, where the entry is what refers to the cash account.
struct ErroBancoTabela {
  int Codigo;
  // Used for the text of the general message; the lookup goes by Codigo.
  const char* Tabela;
  std::vector<ErroBancoNome> Nomes;
};

// Makes one row per name, all with the same label, with TabOp 0 and Duplicada false. Rotulo is
// kept as a pointer and later read as UTF-8, so pass a literal, not the buffer of a temporary
// string.
std::vector<ErroBancoNome> ErroBancoRotulo(const char* Rotulo, std::initializer_list<const char*> Nomes)
{
  std::vector<ErroBancoNome> r;
  for (const char* n : Nomes)
    r.push_back({n, Rotulo});
  return r;
}

// The list is built once, inside the initialisation of a static, which C++ runs a single time even
// when threads meet there. It is const afterwards, so TrataErroBanco can hold pointers to its
// elements without copying them.
const std::vector<ErroBancoTabela>& ErroBancoTabelas()
{
  static const std::vector<ErroBancoTabela> tabelas = [] {
    std::vector<ErroBancoTabela> t;
    auto junta = [](std::vector<ErroBancoNome>& Destino, std::vector<ErroBancoNome> Mais) {
      Destino.insert(Destino.end(), Mais.begin(), Mais.end());
    };
    // entries
    ErroBancoTabela flan{208, "FLAN", {}};
    // This assigns the list instead of adding to it, so it has to come before the calls to junta,
    // whose rows it would otherwise discard. The rows with an empty sentence, PKFLANCONT and
    // PKFLAN, have their own messages in TrataErroBanco, built with the record's values.
    flan.Nomes = {
        {"PKFLANRATCCU", "Um centro de custo deve ser rateado apenas uma vez em um mesmo lançamento.", 0, true},
        {"PKFLANRATDEP", "Um departamento deve ser rateado apenas uma vez em um mesmo lançamento.", 0, true},
        {"PKFLANRAT", "Uma conta gerencial deve ser rateada apenas uma vez em um mesmo lançamento contábil.", 0, true},
        {"PKFLANCONT", "", 0, true},
        {"PKFLANCOMPL", "Já existe um registro de campos complementares para este lançamento.", 0, true},
        {"PKFLAN", "", 0, true},
        {"FXLANOLDPRIM",
         "Já existe um lançamento nesta coligada com o mesmo cli/for, pag/rec, filial, tipo de documento, série e "
         "número de documento.",
         0, true},
    };
    junta(flan.Nomes, ErroBancoRotulo("Cli/For", {"FKFLAN_FCFO"}));
    junta(flan.Nomes, ErroBancoRotulo("Conta/Caixa", {"FKFLAN_FCXA"}));
    junta(flan.Nomes, ErroBancoRotulo("Dados de Pagamento Eletrônico", {"FKFLAN_FDADOSPGTO"}));
    junta(flan.Nomes, ErroBancoRotulo("Fatura ", {"FKFLAN_FFAT"}));
    junta(flan.Nomes, ErroBancoRotulo("Lançamento de Adiantamento", {"FKFLAN_FLANADIANTA"}));
    junta(flan.Nomes, ErroBancoRotulo("Lançamento de Devolução", {"FKFLAN_FLANDEVOLUC"}));
    junta(flan.Nomes, ErroBancoRotulo("Nota de Crédito", {"FKFLAN_FLANNOTACRED"}));
    junta(flan.Nomes, ErroBancoRotulo("Sessão de Caixa onde foi Baixado", {"FKFLAN_FSESSAOCAIXA"}));
    junta(flan.Nomes, ErroBancoRotulo("Tipo de Documento", {"FKFLAN_FTDO"}));
    junta(flan.Nomes, ErroBancoRotulo("Extrato de Caixa", {"FKFLAN_FXCX"}));
    // Names that share a label still need a row each: FKFLAN_GCCUSTO is not a part of
    // FKFLANCONT_GCCUSTO, so neither would be found through the other.
    junta(flan.Nomes, ErroBancoRotulo("Centro de Custo", {"FKFLAN_GCCUSTO", "FKFLANCONT_GCCUSTO", "FKLANRATCCU_FCCU"}));
    junta(flan.Nomes, ErroBancoRotulo("Coligada do Cli/For", {"FKFLAN_GCOLCFO"}));
    junta(flan.Nomes, ErroBancoRotulo("Coligada", {"FKFLAN_GCOLIGADA"}));
    junta(flan.Nomes, ErroBancoRotulo("Departamento", {"FKFLAN_GDEPTO", "FKFLANCONT_GDEPTO", "FKLANRATDEP_FDEP"}));
    junta(flan.Nomes, ErroBancoRotulo("Indexador", {"FKFLAN_GIDX"}));
    junta(flan.Nomes, ErroBancoRotulo("Moeda", {"FKFLAN_GMOEDA"}));
    junta(flan.Nomes, ErroBancoRotulo("Identificador do Contrato", {"FKFLAN_TCNT"}));
    junta(flan.Nomes, ErroBancoRotulo("Evento Contábil", {"FKFLAN_TEVENTOSCONT"}));
    junta(flan.Nomes, ErroBancoRotulo("Movimento", {"FKFLAN_TMOV"}));
    junta(flan.Nomes, ErroBancoRotulo("Vendedor", {"FKFLAN_TVEN"}));
    junta(flan.Nomes, ErroBancoRotulo("Evento Contábil na Baixa", {"FKFLANBX_TEVENTOSCONT"}));
    // These names have no FK in front. As the search is for a part of the text, they match with or
    // without a prefix.
    junta(flan.Nomes, ErroBancoRotulo("Filial", {"FLAN_GFILIAL", "FLANCONT_GFILIAL"}));
    junta(flan.Nomes, ErroBancoRotulo("Representante", {"FLAN_TRPR"}));
    // The label stays empty and n, from 1 to 5, is stored instead. The name of an optional table
    // comes from the parameters, and a copy taken here would stay as it was when the list was
    // built.
    for (int n = 1; n <= 5; ++n) {
      static const char* const nomes[] = {"FKFLAN_FTB1", "FKFLAN_FTB2", "FKFLAN_FTB3", "FKFLAN_FTB4", "FKFLAN_FTB5"};
      flan.Nomes.push_back({nomes[n - 1], "", n});
    }
    junta(flan.Nomes, ErroBancoRotulo("Conta Contábil", {"FKFLANCONT_CCONTA"}));
    junta(flan.Nomes, ErroBancoRotulo("Histórico Padrão", {"FKFLANCONT_CHISTP"}));
    // The two names differ in their last digit alone, which tells the origin entry from the
    // related one.
    junta(flan.Nomes, ErroBancoRotulo("Ref. do lançamento origem", {"FKFRELLAN_FLAN1"}));
    junta(flan.Nomes, ErroBancoRotulo("Ref. do lançamento relacionado", {"FKFRELLAN_FLAN2"}));
    junta(flan.Nomes, ErroBancoRotulo("Lançamento de Repasse", {"FKFREPASSE_FLANREP"}));
    junta(flan.Nomes, ErroBancoRotulo("Lançamento",
                                      {"FKFLANCOMPL_FLAN", "FKFLANCONT_FLAN", "FKLANRATCCU_FLAN", "FKLANRATDEP_FLAN",
                                       "FKDGUIAPERIODO_FLAN", "FKDLAFPCN_FLAN", "FKEACORDOLANC_FLAN", "FKEDESCLAN_FLAN",
                                       "FKEDESCRCB_FLAN", "FKFREPASSE_FLAN", "FKFXCX_FLAN", "FKLDESCLAN_FLAN",
                                       "FKMLANCPECUNO_FLAN", "FKMPDO_FLAN", "FKTMOVLAN_FLAN", "FKTPAGTO_FLAN"}));
    t.push_back(std::move(flan));

    // customers/suppliers
    ErroBancoTabela fcfo{211, "FCFO", {{"PKFCFO", "", 0, true}}};
    junta(fcfo.Nomes, ErroBancoRotulo("Rede", {"FKFCFO_FREDE"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Tipo Cliente Fornecedor", {"FKFCFO_FTCF"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Coligada", {"FKFCFO_GCOLIGADA", "FKFCFODEF_GCOLIGADA"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Endereço de Entrega", {"FKFCFO_GENDENTREGA"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Endereço", {"FKFCFO_GENDERECO"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Endereço de Pagamento", {"FKFCFO_GENDPGTO"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Estado", {"FKFCFO_GETD"}));
    // FKFCFO_GETD is also a part of this name. For a message with FKFCFO_GETDENT both rows match,
    // and its 14 characters against 11 make "Estado de Entrega" win over "Estado".
    junta(fcfo.Nomes, ErroBancoRotulo("Estado de Entrega", {"FKFCFO_GETDENT"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Estado de Pagamento", {"FKFCFO_GETDPGT"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Moeda para Indexar", {"FKFCFO_MOE"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Transportadora", {"FKFCFO_TTRA", "FKFCFODEF_TTRA"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Vendedor", {"FKFCFO_TVEN", "FKFCFODEF_TVEN"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Filial", {"FCFOCONT_GFILIAL", "FKFCFODEF_GFILIAL"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Conta Contábil", {"FKFCFOCONT_CCONTA"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Histórico Padrão", {"FKFCFOCONT_CHISTP"}));
    junta(fcfo.Nomes,
          ErroBancoRotulo("Departamento", {"FKFCFOCONT_GDEPTO", "FKFCFODEF_GDEPTO", "FKFCFORATDEP_GDEPTO"}));
    junta(fcfo.Nomes,
          ErroBancoRotulo("Centro de Custo", {"FKFCFOCONT_GCCUSTO", "FKFCFODEF_GCCUSTO", "FKFCFORATCCU_GCCUSTO"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Banco para Cobrança", {"FKFCFODEF_FBANCOB"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Conta/Caixa", {"FKFCFODEF_FCXA"}));
    // As for the entries, the position n is stored and the name is looked up when the error is
    // raised.
    for (int n = 1; n <= 5; ++n) {
      static const char* const nomes[] = {"FKFCFODEF_FTB1", "FKFCFODEF_FTB2", "FKFCFODEF_FTB3", "FKFCFODEF_FTB4",
                                          "FKFCFODEF_FTB5"};
      fcfo.Nomes.push_back({nomes[n - 1], "", n});
    }
    junta(fcfo.Nomes, ErroBancoRotulo("Tipo de Documento", {"FKFCFODEF_FTDO"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Coligada do Cli/For", {"FKFCFODEF_GCOLCFO"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Condição de Pagamento", {"FKFCFODEF_TCPG"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Representante", {"FKFCFODEF_TRPR"}));
    junta(fcfo.Nomes, ErroBancoRotulo("Responsável Financeiro", {"FKEALUNOSRESPONS_FCFO"}));
    // Here the customer/supplier is the record referred to, so one label serves them all. Mind the
    // direction of a name: FKFCFODEF_FTDO above is a wrong document type, while FKFTDO_FCFO is a
    // wrong customer/supplier.
    junta(fcfo.Nomes, ErroBancoRotulo("Cli/For", {"FKFCFOCOMPL_FCFO",
                                                  "FKFCFOCONT_FCFO",
                                                  "FKFCFODEF_FCFO",
                                                  "FKFCFORATCCU_FCFO",
                                                  "FKFCFORATDEP_FCFO",
                                                  "FKDATIVO_FCFO",
                                                  "FKDLAF_FCFO",
                                                  "FKDLOTE_FCFO",
                                                  "FKDNATUREZA_FCFO",
                                                  "FKFDADOSPGTO_FCFO",
                                                  "FKFFAT_FCFO",
                                                  "FKFLAN_FCFO",
                                                  "FKFTDO_FCFO",
                                                  "FKHATENDIMENTOEXT_FCFO",
                                                  "FKHPROSPECT_FCFO",
                                                  "FKHPROSPECTATIVO_FCFO",
                                                  "FKIBEM_FCFO",
                                                  "FKKAPONTATERCEIRO_FCFO",
                                                  "FKLUSUARIO_FCFO",
                                                  "FKMCNT_FCFO",
                                                  "FKOFOBJINSTAL_FCFO",
                                                  "FKOFOBJLOCAL_FCFO",
                                                  "FKOFOBJOFICINA_FCFO",
                                                  "FKOFORDEMSERVICO_FCFO",
                                                  "FKPFHSTAFT_FCFO",
                                                  "FKPFMOVTOMADOR_FCFO",
                                                  "FKPFRATEIOTOMADOR_FCFO",
                                                  "FKPLANCFINANC_FCFO",
                                                  "FKPPARAM_FCFO",
                                                  "FKTCFOFAMILIA_FCFO",
                                                  "FKTCFOGRUPOCF_FCFO",
                                                  "FKTCNT_FCFO",
                                                  "FKCORCAMENTO_FCFO",
                                                  "FKTCTT_FCFO",
                                                  "FKTFMOV_FCFO",
                                                  "FKTFORMAPAGTO_FCFO",
                                                  "FKTITMCNT_FCFO",
                                                  "FKTITMCNT_FCFODEST",
                                                  "FKTITMTMV_FCFO",
                                                  "FKTLOT_FCFODEST",
                                                  "FKTLOTEPRD_FCFO",
                                                  "FKTLOTPROC_FCFO",
                                                  "FKTMOV_FCFO",
                                                  "FKTMOV_FCFONATUREZA",
                                                  "FKTPRDCFO_FCFO",
                                                  "FKTTMV_FCFODESTIN",
                                                  "FKTTMV_FCFOEMISSAO",
                                                  "FKTWCORCAMENTO_FCFO"}));
    t.push_back(std::move(fcfo));

    // cash accounts
    ErroBancoTabela fcxa{205, "FCXA", {}};
    junta(fcxa.Nomes, ErroBancoRotulo("Banco", {"FKFBAN_FCXA", "FKFBANCODEF_FCXA"}));
    junta(fcxa.Nomes, ErroBancoRotulo("Contas Contábeis", {"FKFCXACONT_FCXA"}));
    junta(fcxa.Nomes, ErroBancoRotulo("Rateio Conta Caixa", {"FKFCXARAT_FCXA"}));
    junta(fcxa.Nomes, ErroBancoRotulo("Lançamento", {"FKFLAN_FCXA"}));
    junta(fcxa.Nomes, ErroBancoRotulo("Extrato", {"FKFXCX_FCXA"}));
    junta(fcxa.Nomes, ErroBancoRotulo("Forma de Pagamento", {"FKTFORMAPAGTO_FCXA"}));
    junta(fcxa.Nomes, ErroBancoRotulo("Movimento", {"FKTMOV_FCXA"}));
    // An empty label makes TrataErroBanco raise the server's text as it came, the same result as
    // for a name that is not listed.
    junta(fcxa.Nomes, ErroBancoRotulo("", {"FKDLAF_FCXA", "FKECCXASERVICO_FCXA", "FKESERVICOS_FCXA", "FKFCFODEF_FCXA",
                                           "FKFCXADEF_FCXA", "FKFRECONCIL_FCXA", "FKFREMPAG_FCXA",
                                           "FKFSESSAOCAIXA_FCXA", "FKPLANCFINANC_FCXA", "FKTCNT_FCXA", "FKTLOT_FCXA",
                                           "FKTPAGTO_FCXA", "FKTPONTOVENDA_FCXA", "FKTTMV_FCXA"}));
    t.push_back(std::move(fcxa));
    return t;
  }();
  return tabelas;
}

// A null dataset or a column it lacks gives an empty QVariant, so the message shows 0 or an empty
// text. Failing here instead would hide the database error being reported.
QVariant ErroBancoCampo(TDataSet* D, const char* Nome)
{
  TField* f = D ? D->FindField(QLatin1String(Nome)) : nullptr;
  return f ? f->AsVariant() : QVariant();
}

// N must be from 1 to 5, as it indexes both arrays without a check. The caller passes values above
// 0 taken from the list, which holds 1 to 5. The parameters are read at each call, so a renamed
// table shows its current name.
QString ErroBancoNomeTabOp(int N, bool& EmUso)
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool usar[] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  // Has to keep the same order as usar, since one index reads both.
  const QString* nomes[] = {&p->NomeTabOp1, &p->NomeTabOp2, &p->NomeTabOp3, &p->NomeTabOp4, &p->NomeTabOp5};
  EmUso = usar[N - 1];
  return *nomes[N - 1];
}

}  // namespace

// DataSet is read just for the three duplicate keys whose message quotes the record, and may be
// null.
void TrataErroBanco(const QString& Mensagem, int Tabela, TDataSet* DataSet)
{
  const ErroBancoTabela* tabela = nullptr;
  for (const ErroBancoTabela& t : ErroBancoTabelas())
    if (t.Codigo == Tabela)
      tabela = &t;
  // An unlisted code returns without raising, which leaves the error for the caller to deal with.
  if (!tabela)
    return;
  // the longest name the message holds decides
  const ErroBancoNome* achado = nullptr;
  // Short names are parts of longer ones, so the first match is not enough. A message with
  // PKFLANRATCCU also holds PKFLANRAT and PKFLAN; the lengths 12, 9 and 6 pick the cost centre
  // sentence whatever the order of the rows. Between names of equal length the earlier row stays.
  for (const ErroBancoNome& n : tabela->Nomes)
    if (Mensagem.contains(QLatin1String(n.Nome), Qt::CaseSensitive) &&
        (!achado || qstrlen(n.Nome) > qstrlen(achado->Nome)))
      achado = &n;
  if (achado && achado->Duplicada) {
    // The name is now compared whole, so PKFLAN no longer matches PKFLANCONT and the order of
    // these tests is free.
    const QString nome = QLatin1String(achado->Nome);
    if (nome == u"PKFLANCONT")
      throw Exception(QStringLiteral("Já existe um lançamento contábil com a referência \"%1\" na coligada \"%2\".")
                          .arg(ErroBancoCampo(DataSet, "IDLANCONT").toInt())
                          .arg(ErroBancoCampo(DataSet, "CODCOLIGADA").toInt()));
    if (nome == u"PKFLAN")
      throw Exception(QStringLiteral("Já existe um lançamento com a referência \"%1\" na coligada \"%2\".")
                          .arg(ErroBancoCampo(DataSet, "IDLAN").toInt())
                          .arg(ErroBancoCampo(DataSet, "CODCOLIGADA").toInt()));
    if (nome == u"PKFCFO")
      throw Exception(QStringLiteral("Já existe um cliente/fornecedor com o código \"%1\" na coligada \"%2\".")
                          .arg(ErroBancoCampo(DataSet, "CODCFO").toString())
                          .arg(ErroBancoCampo(DataSet, "CODCOLIGADA").toInt()));
    // Reached by the duplicate keys without a test of their own. A new one needs either a sentence
    // in Rotulo or a branch above, or the exception would carry an empty text.
    throw Exception(QString::fromUtf8(achado->Rotulo));
  }
  QString rotulo;
  // FKFLAN_FTB3, for instance, has TabOp 3 and is named by NomeTabOp3 while UsarTabOp3 is set.
  // When the table is not in use the label stays empty, so the user is not shown a name they do
  // not work with.
  if (achado && achado->TabOp > 0) {
    bool emUso = false;
    const QString nome = ErroBancoNomeTabOp(achado->TabOp, emUso);
    if (emUso)
      rotulo = nome;
  } else if (achado) {
    rotulo = QString::fromUtf8(achado->Rotulo);
  }
  // Covers an unknown constraint, a row with an empty label, an optional table not in use and one
  // in use without a name.
  if (rotulo.isEmpty())
    throw Exception(Mensagem);
  // The three texts go in one call to arg, which replaces them in a single pass, so a "%1" inside
  // the server's text is left alone. Code 208 with FKFLAN_FCFO gives "Erro na tabela FLAN. Código
  // incorreto para Cli/For." and then the technical description.
  throw Exception(QStringLiteral("Erro na tabela %1. Código incorreto para %2.\r\rDescrição Técnica:\r%3")
                      .arg(QLatin1String(tabela->Tabela), rotulo, Mensagem));
}
