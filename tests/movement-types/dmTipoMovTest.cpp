#include "ColunasTipoMov.h"
#include "MDCacheTMV.h"
#include "MDNumeroMov.h"
#include "MDParametros.h"
#include "MDdmTipoMov.h"
#include "ModuleSession.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <memory>

namespace {

// The rows of a list as "code text" lines joined by "|".
QString dmTipoMovLinhas(TDataSet* T)
{
  QStringList r;
  for (T->First(); !T->Eof(); T->Next()) {
    QStringList cols;
    for (int i = 0; i < T->FieldCount(); ++i)
      cols << T->Fields(i)->AsString();
    r << cols.join(u' ');
  }
  return r.join(u'|');
}

QString dmTipoMovTexto(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsString(); }

// A session on company 1 with movement-type codes of the mask "9.9.99" and the module of
// that company.
class dmTipoMovDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    // the module's queries run on the session's database
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    ParametrosGeraisAtuais();  // the row exists
    Exec("UPDATE zPAR SET MASCCODTIPOMOV = '9.9.99' WHERE CODCOLIGADA = 1");
    if (!ExisteTabela(Db, QStringLiteral("DTRIBUTO")))
      Exec(
          "CREATE TABLE DTRIBUTO (CODCOLIGADA SMALLINT NOT NULL, CODTRB VARCHAR(10) NOT NULL, ACHARALIQUOTA "
          "VARCHAR(1), ALIQUOTA NUMERIC(15,4), TIPOTRIBFISC VARCHAR(5), PRIMARY KEY (CODCOLIGADA, CODTRB))");
    LimpaParametrosGerais();
  }
  void TearDown() override
  {
    Dm.reset();
    DefaultDatabaseName = FBanco;
    ModuleSession::TearDown();
  }
  TdmTipoMov* Modulo()
  {
    Dm = std::make_unique<TdmTipoMov>();
    return Dm.get();
  }
  void Tipo(const char* CodTmv)
  {
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
      Exec(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(t)),
           {QLatin1String(CodTmv)});
  }
  // The module open on the type.
  TdmTipoMov* Em(const char* CodTmv)
  {
    TdmTipoMov* m = Dm ? Dm.get() : Modulo();
    if (!m->TTMV->Active())
      m->TTMV->Open();
    if (*CodTmv) {
      EXPECT_TRUE(m->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(CodTmv)));
    }
    return m;
  }
  // A new type of that code, with the family defaults the edit form applies.
  void NovoTipo(TdmTipoMov* M, const char* CodTmv)
  {
    M->TTMV->Insert();
    M->TTMV->FieldByName(QStringLiteral("CODTMV"))->SetAsString(QLatin1String(CodTmv));
    if (CodTmv[0] == '1')
      M->DefaultsEntrada();
    else
      M->DefaultsSaida();
  }
  std::unique_ptr<TdmTipoMov> Dm;
  QString FBanco;
};

// The module's 31 choice lists: codes of the column's kind and the texts of the forms;
// LookNFe groups its codes; the lists filled at run time start empty.
TEST_P(dmTipoMovDb, ChoiceLists)
{
  TdmTipoMov* m = Modulo();
  ASSERT_EQ(m->NomesListas().size(), 31);
  for (const QString& n : m->NomesListas())
    ASSERT_NE(m->Lista(n), nullptr) << qPrintable(n);
  const struct {
    const char* Lista;
    TFieldType Codigo;
    const char* Linhas;
  } casos[] = {
      {"LookEditaMostraBase", ftString, "E Edita|M Mostra"},
      {"LookCamposComplementares", ftInteger,
       "0 Não Utiliza|1 Utiliza no Movimento|2 Utiliza no Item Mov.|3 Utiliza em Ambos"},
      {"LookEditaRateio", ftSmallint, "0 Não Edita|1 Edita|2 Edita Obrigatoriamente"},
      {"lookEditaFuncionario", ftString, "N Não Edita|M Mostra|E Edita|G Edita Obrigatoriamente"},
      {"lookTipoRecolhimento", ftString,
       "1 Devido|2 Retido na Fonte|4 Retido na Fonte Deduzido|3 Depósito Judicial|5 Isento"},
      {"LookNFe", ftSmallint,
       "0 Não Integrado 1|1 Numerado por Auto-Incremento 2|2 Numerado pelo Movimento 2|3 Informar Dados da NF-e 3"},
      {"LookExibirAposFat", ftInteger,
       "0 Voltar para tipo de mov. origem|1 Permanecer no tipo de mov. gerado|2 Exibir diálogo do mov. gerado|3 "
       "Exibir diálogo do mov. gerado e retornar ao tipo de mov. origem"},
      {"LookAjustarCustoMed", ftString, "0 Não Altera|1 Aumenta|2 Diminui"},
      {"LookNumeroMov", ftString, ""},
      {"LookHavro", ftSmallint, ""},
  };
  for (const auto& c : casos) {
    TQXSWorkTable* l = m->Lista(QLatin1String(c.Lista));
    ASSERT_NE(l, nullptr) << c.Lista;
    EXPECT_EQ(l->Fields(0)->DataType, c.Codigo) << c.Lista;
    EXPECT_EQ(dmTipoMovLinhas(l), QString::fromUtf8(c.Linhas)) << c.Lista;
  }
  EXPECT_EQ(m->Lista(QStringLiteral("LookNFe"))->Fields(2)->FieldName, QStringLiteral("TIPO"));
  // the personalised numbering offers the registered routines, once
  m->PreencheListaNumeroMov();
  m->PreencheListaNumeroMov();
  TQXSWorkTable* numeracoes = m->Lista(QStringLiteral("LookNumeroMov"));
  ASSERT_EQ(numeracoes->RecordCount(), 1);
  EXPECT_NE(NumeracaoMov(numeracoes->Fields(0)->AsString()), nullptr);
  EXPECT_EQ(m->Lista(QStringLiteral("nenhuma")), nullptr);
}

// The prices to update: "Nenhum", the prices the general parameters switch on, and the
// customer/supplier's; filled once, however often the header opens.
TEST_P(dmTipoMovDb, PricesToUpdate)
{
  const QString lista = QStringLiteral("LookPrecoAAtualizar");
  EXPECT_EQ(dmTipoMovLinhas(Em("")->Lista(lista)), QStringLiteral("0 Nenhum|9 Cliente/Fornecedor"));
  Dm.reset();
  Exec(
      "UPDATE zPAR SET USAPRECOPROD2 = 1, NOMEDOPRECOPROD2 = 'Atacado', USAPRECOPROD5 = 1, NOMEDOPRECOPROD5 = "
      "'Varejo' WHERE CODCOLIGADA = 1");
  LimpaParametrosGerais();
  TdmTipoMov* m = Modulo();
  m->TTMV->Open();
  m->TTMV->Close();
  m->TTMV->Open();
  EXPECT_EQ(dmTipoMovLinhas(m->Lista(lista)), QStringLiteral("0 Nenhum|2 Atacado|5 Varejo|9 Cliente/Fornecedor"));
}

// The fixed-asset integration offers what the type's family may do.
TEST_P(dmTipoMovDb, FixedAssetListFollowsTheFamily)
{
  for (const char* t : {"1.1.01", "2.1.01", "3.1.01"})
    Tipo(t);
  const QPair<const char*, const char*> casos[] = {
      {"1.1.01", "0 Não Integrado|1 Compra de Imobilizado|3 Retorno de Imobilizado"},
      {"2.1.01", "0 Não Integrado|2 Remessa de Imobilizado|4 Baixa de Imobilizado"},
      {"3.1.01", "0 Não Integrado|2 Remessa de Imobilizado"},
      {"1.1.01", "0 Não Integrado|1 Compra de Imobilizado|3 Retorno de Imobilizado"},
  };
  for (const auto& c : casos) {
    TdmTipoMov* m = Em(c.first);
    m->PreencheListaHavro();
    EXPECT_EQ(dmTipoMovLinhas(m->Lista(QStringLiteral("LookHavro"))), QString::fromUtf8(c.second)) << c.first;
  }
}

// The header shows the purchase, sales and stock families of the active modules: entry
// types up to 1.2, exit types up to 2.2, and every code from 3 on.
TEST_P(dmTipoMovDb, HeaderFilterHidesTheHigherGroupsOfPurchasesAndSales)
{
  for (const char* t : {"1", "1.1", "1.1.01", "1.2.01", "1.3.01", "2.2.01", "2.3.01", "3.9.01", "4.1.01"})
    Tipo(t);
  Tipo("1.1.02");
  Exec("UPDATE TTMV SET CODCOLIGADA = 2 WHERE CODTMV = '1.1.02'");
  TdmTipoMov* m = Em("1");
  QStringList vistos;
  for (m->TTMV->First(); !m->TTMV->Eof(); m->TTMV->Next())
    vistos << dmTipoMovTexto(m->TTMV, "CODTMV");
  EXPECT_EQ(vistos, (QStringList{"1", "1.1", "1.1.01", "1.2.01", "2.2.01", "3.9.01", "4.1.01"}));
  EXPECT_EQ(TdmTipoMov::FiltroTipos(false, true, false), QStringLiteral("(CODTMV >= '2' AND CODTMV < '2.2z')"));
}

// A new type: the header's new-type values, an item row and an extension row inserted
// with it, and the defaults of its own family on both; an exit type in between does not
// leave its item defaults to the next entry type.
TEST_P(dmTipoMovDb, NewTypesTakeTheDefaultsOfTheirOwnFamily)
{
  Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('R$', 'Real')");
  TdmTipoMov* m = Em("");
  const struct {
    const char* CodTmv;
    const char* Emitente;
    const char* Destino;
    const char* PagRec;
    const char* LocalSaida;
    QVariant MaximoItens;
  } casos[] = {
      {"1.1.01", "F", "E", "2", "Local Entrega", 30},
      {"2.1.01", "E", "C", "1", "Local de Saída", QVariant()},
      {"1.1.02", "F", "E", "2", "Local Entrega", 30},
      {"3.1.01", "E", "C", "1", "Local de Saída", QVariant()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    NovoTipo(m, c.CodTmv);
    ASSERT_EQ(m->TitmTMV->State(), dsInsert);
    ASSERT_EQ(m->TTMVEXT->State(), dsInsert);
    TDataSet* h = m->TTMV;
    EXPECT_EQ(h->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
    EXPECT_EQ(dmTipoMovTexto(h, "TIPOFRETE") + dmTipoMovTexto(h, "TIPOEXTRA2") + dmTipoMovTexto(h, "TIPOMOVTRANSF"),
              QStringLiteral("AAA"));
    EXPECT_EQ(dmTipoMovTexto(h, "SEGNUMSEQUENCIAL"), QStringLiteral("N"));
    EXPECT_EQ(dmTipoMovTexto(h, "FLAGDATAMOV"), QStringLiteral("0"));  // "E" of a new row, replaced by the family
    EXPECT_EQ(dmTipoMovTexto(h, "CODMOEDA"), QStringLiteral("R$"));
    EXPECT_EQ(dmTipoMovTexto(h, "APLICACAOFRM"), QStringLiteral("T"));
    EXPECT_EQ(h->FieldByName(QStringLiteral("CODCOLCXA"))->AsInteger(), 1);
    EXPECT_EQ(dmTipoMovTexto(h, "MASCARANUMEROMOV"), QStringLiteral("######"));
    EXPECT_EQ(dmTipoMovTexto(h, "NOMESUBTOTAL"), QStringLiteral("Subtotal: "));
    EXPECT_EQ(dmTipoMovTexto(h, "TIPOEMITENTE"), QLatin1String(c.Emitente));
    EXPECT_EQ(dmTipoMovTexto(h, "TIPODESTIN"), QLatin1String(c.Destino));
    EXPECT_EQ(dmTipoMovTexto(h, "PAGOURECLAN"), QLatin1String(c.PagRec));
    EXPECT_EQ(dmTipoMovTexto(h, "NOMELOCALSAIDA"), QString::fromUtf8(c.LocalSaida));
    TDataSet* i = m->TitmTMV;
    EXPECT_EQ(i->FieldByName(QStringLiteral("NUMEROMAXIMOIT"))->Value(), c.MaximoItens);
    EXPECT_EQ(dmTipoMovTexto(i, "CODTMV"), QLatin1String(c.CodTmv));
    EXPECT_EQ(i->FieldByName(QStringLiteral("CODCOLCFOCT"))->AsInteger(), 1);
    EXPECT_EQ(dmTipoMovTexto(i, "EDICAOPRECO") + dmTipoMovTexto(i, "QUALTIPOUNID"), QStringLiteral("EV"));
    // stock is active: no balance effect until the user chooses one
    EXPECT_EQ(dmTipoMovTexto(i, "EFEITOSALDOA1") + dmTipoMovTexto(i, "EFEITOSALDOA10") +
                  dmTipoMovTexto(i, "EFEITOSALDOB2"),
              QStringLiteral("NNN"));
    EXPECT_EQ(dmTipoMovTexto(m->TTMVEXT, "BUSCARTIPODOCDUPEM") + dmTipoMovTexto(m->TTMVEXT, "EDICAOFILIAL"),
              QStringLiteral("TE"));
    h->Cancel();
    EXPECT_EQ(m->TitmTMV->State(), dsBrowse);
  }
}

// A new type written with its rows is read back by the type cache with every column of
// the three tables.
TEST_P(dmTipoMovDb, NewTypeReadBackThroughTheTypeCache)
{
  TdmTipoMov* m = Em("");
  NovoTipo(m, "2.1.01");
  for (const char* c : {"CODFRMLIQUIDO", "CODFRMSUBTOTAL", "CODFRMBRUTO"})
    m->TTMV->FieldByName(QLatin1String(c))->SetAsString(QStringLiteral("F1"));
  // a last-level type is saved with its main series
  m->qSerieTmv->Insert();
  m->qSerieTmv->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("1"));
  m->qSerieTmv->FieldByName(QStringLiteral("PRINCIPAL"))->SetAsInteger(1);
  m->qSerieTmv->Post();
  m->TTMV->Post();
  m->TitmTMV->Post();
  m->TTMVEXT->Post();
  // no formula of the item or extension row: no system code for them
  EXPECT_TRUE(m->TitmTMV->FieldByName(QStringLiteral("APLICACAOFRM"))->IsNull());
  EXPECT_TRUE(m->TTMVEXT->FieldByName(QStringLiteral("APLICACAOFRM"))->IsNull());
  for (TDataSet* d :
       {static_cast<TDataSet*>(m->TTMV), static_cast<TDataSet*>(m->TitmTMV), static_cast<TDataSet*>(m->TTMVEXT)}) {
    d->ApplyUpdates();
    d->CommitUpdates();
  }
  LimpaCachesModulo();
  TTMV* t = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  ASSERT_NE(t, nullptr);
  // audit columns are not parameters; the item and extension rows' own columns of a header
  // name are read under their own names
  const QStringList fora{"RECCREATEDON", "RECCREATEDBY", "RECMODIFIEDON"};
  for (const ColunaTipoMov& c : kColunasTipoMov) {
    const QString tabela = QLatin1String(c.Tabela), coluna = QLatin1String(c.Coluna);
    if ((tabela != u"TTMV" && tabela != u"TITMTMV" && tabela != u"TTMVEXT") || fora.contains(coluna))
      continue;
    EXPECT_NE(t->ProcuraCampo(coluna), nullptr) << c.Tabela << '.' << c.Coluna;
  }
  EXPECT_EQ(t->Campo(QStringLiteral("TIPOFRETE"))->GetAsString(), QStringLiteral("A"));
  EXPECT_EQ(t->Campo(QStringLiteral("PAGOURECLAN"))->GetAsString(), QStringLiteral("1"));
  EXPECT_EQ(t->Campo(QStringLiteral("CADASTRAUNID"))->GetAsInteger(), 1);
  EXPECT_EQ(t->Campo(QStringLiteral("BUSCARTIPODOCDUPEM"))->GetAsString(), QStringLiteral("T"));
}

// The parameters a header must fill follow its edit modes and switches; a required
// parameter left empty stops the post.
TEST_P(dmTipoMovDb, RequiredParametersFollowTheEditModes)
{
  Tipo("2.1.01");
  // a last-level type is saved with its main series and its unit
  Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.1.01', '1', 1)"));
  Exec(QStringLiteral("UPDATE TITMTMV SET QUALTIPOUNID = 'V' WHERE CODTMV = '2.1.01'"));
  TdmTipoMov* m = Em("2.1.01");
  const struct {
    const char* Atribuicao;
    QVariant Valor;
    const char* Obrigatorios;
  } casos[] = {
      {"EDICAONUMEROMOV", QStringLiteral("M"), "BUSCARNUMEROMOV"},
      {"EDICAOREPR", QStringLiteral("M"), "CODRPR"},
      {"EDICAOCONDPGTO", QStringLiteral("M"), "CODCPG"},
      {"EDICAOVEN3", QStringLiteral("M"), "CODVEN3"},
      {"FATURA", 1, "EDICAOLAN;TIPODOCGERADO;NUMERACAOLAN;PAGOURECLAN;DATABASEVENCLAN"},
      {"EDICAOLOCALESTOQUE", QStringLiteral("M"), "CODLOC"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Atribuicao);
    m->TTMV->Edit();
    const QStringList campos = QString::fromLatin1(c.Obrigatorios).split(u';');
    m->AtualizaObrigatorios();
    for (const QString& f : campos)
      EXPECT_FALSE(m->TTMV->FieldByName(f)->Required) << qPrintable(f);
    m->TTMV->FieldByName(QLatin1String(c.Atribuicao))->SetValue(c.Valor);
    m->AtualizaObrigatorios();
    for (const QString& f : campos)
      EXPECT_TRUE(m->TTMV->FieldByName(f)->Required) << qPrintable(f);
    m->TTMV->Cancel();
  }
  // the last-level code needs its three value formulas; stock needs the date and the edit mode
  for (const char* f : {"CODFRMLIQUIDO", "CODFRMSUBTOTAL", "CODFRMBRUTO", "FLAGDATAMOV", "EDICAOLOCALESTOQUE"})
    EXPECT_TRUE(m->TTMV->FieldByName(QLatin1String(f))->Required) << f;

  m->TTMV->Edit();
  for (const char* c : {"CODFRMLIQUIDO", "CODFRMSUBTOTAL", "CODFRMBRUTO"})
    m->TTMV->FieldByName(QLatin1String(c))->SetAsString(QStringLiteral("F1"));
  m->TTMV->FieldByName(QStringLiteral("FLAGDATAMOV"))->SetAsString(QStringLiteral("0"));
  m->TTMV->FieldByName(QStringLiteral("EDICAOLOCALESTOQUE"))->SetAsString(QStringLiteral("E"));
  m->TTMV->FieldByName(QStringLiteral("MASCARANUMEROMOV"))->SetAsString(QStringLiteral("######"));
  m->TTMV->FieldByName(QStringLiteral("EDICAONUMEROMOV"))->SetAsString(QStringLiteral("M"));
  m->AtualizaObrigatorios();
  EXPECT_THROW(m->TTMV->Post(), Exception);
  m->TTMV->FieldByName(QStringLiteral("BUSCARNUMEROMOV"))->SetAsString(QStringLiteral("G"));
  EXPECT_NO_THROW(m->TTMV->Post());
}

// Taxes of a type: numbered in their kind, limited by the module parameters (the insert
// beyond the limit is abandoned without a message), a tribute at most once per kind,
// the project rate only for the service tax, renumbered without gaps.
TEST_P(dmTipoMovDb, TaxesOfAType)
{
  Tipo("2.1.01");
  for (const char* t : {"ICMS", "IPI", "PIS", "ISS"})
    Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, :1, :2)",
         {QLatin1String(t), QLatin1String(t[1] == 'S' ? "3" : "1")});
  for (const char* tipo : {"I", "M"})
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES "
        "(1, '2.1.01', :1, 1, 'ICMS')",
        {QLatin1String(tipo)});
  Exec("UPDATE zPAR SET NUMMAXTRIBMOV = 3 WHERE CODCOLIGADA = 1");
  TdmTipoMov* m = Em("2.1.01");
  TDataSet* q = m->qTrbTmv;
  auto novo = [q](const char* CodTrb) {
    q->Append();
    q->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QLatin1String(CodTrb));
    q->Post();
  };
  ASSERT_NO_THROW(novo("IPI"));
  EXPECT_EQ(m->TTMV->State(), dsEdit);  // the type is saved as a whole
  EXPECT_EQ(Erro([&] { novo("ICMS"); }), QStringLiteral("Um Código de Tributo foi cadastrado com valor repetido!"));
  q->Cancel();
  EXPECT_EQ(Erro([&] {
              q->Append();
              q->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("PIS"));
              q->FieldByName(QStringLiteral("ACHARALIQUOTA"))->SetAsString(QStringLiteral("R"));
            }),
            QStringLiteral("Só se deve buscar a Alíquota no Projeto se a Sigla do Tributo for ISS. "));
  q->Cancel();
  ASSERT_NO_THROW(novo("ISS"));
  q->Edit();
  EXPECT_NO_THROW(q->FieldByName(QStringLiteral("ACHARALIQUOTA"))->SetAsString(QStringLiteral("R")));
  q->Post();
  EXPECT_THROW(q->Append(), EAbort);
  EXPECT_EQ(q->State(), dsBrowse);
  EXPECT_EQ(q->RecordCount(), 3);

  auto ordem = [q] {
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
      r << dmTipoMovTexto(q, "NUMEROSEQUENCIAL") + dmTipoMovTexto(q, "CODTRB") + dmTipoMovTexto(q, "ITEMOUMOVIMENTO") +
               dmTipoMovTexto(q, "APLICACAOFRM");
    return r.join(u' ');
  };
  EXPECT_EQ(ordem(), QStringLiteral("1ICMSM 2IPIMT 3ISSMT"));
  ASSERT_TRUE(q->Locate(QStringLiteral("CODTRB"), QStringLiteral("IPI")));
  q->Delete();
  m->RenumeraTributos();
  EXPECT_EQ(ordem(), QStringLiteral("1ICMSM 2ISSMT"));
  EXPECT_EQ(dmTipoMovTexto(m->qTrbItmTmv, "NUMEROSEQUENCIAL"), QStringLiteral("1"));

  // a type not yet saved takes no tax
  m->TTMV->Cancel();
  m->TTMV->Insert();
  EXPECT_EQ(Erro([&] { q->Append(); }), QStringLiteral("O Tipo de Movimento ainda não está salvo "));
}

// Companion rows: series need their code; the lot statuses of a type; rows of a type that
// is not last-level cannot be changed.
TEST_P(dmTipoMovDb, SeriesLotStatusesAndLastLevelTypes)
{
  Tipo("2.1");
  Tipo("2.1.01");
  TdmTipoMov* m = Em("2.1.01");
  m->qSerieTmv->Append();
  EXPECT_EQ(m->qSerieTmv->FieldByName(QStringLiteral("PRINCIPAL"))->AsInteger(), 0);
  EXPECT_EQ(Erro([&] { m->qSerieTmv->Post(); }), QStringLiteral("A série deve ser informada."));
  m->qSerieTmv->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("A1"));
  m->qSerieTmv->Post();
  EXPECT_EQ(dmTipoMovTexto(m->qSerieTmv, "CODTMV"), QStringLiteral("2.1.01"));

  EXPECT_FALSE(m->TemStatusLote(4));
  m->IncluiStatusLote(4);
  m->IncluiStatusLote(4);
  m->IncluiStatusLote(7);
  EXPECT_TRUE(m->TemStatusLote(4));
  EXPECT_EQ(m->qStatusLotePrdTmv->RecordCount(), 2);
  m->ExcluiStatusLote(4);
  EXPECT_FALSE(m->TemStatusLote(4));
  EXPECT_TRUE(m->TemStatusLote(7));

  // cancelling the type drops its companion changes and leaves every row browsing
  m->TTMV->Cancel();
  EXPECT_EQ(m->TTMV->State(), dsBrowse);
  EXPECT_EQ(m->TitmTMV->State(), dsBrowse);
  EXPECT_EQ(m->qSerieTmv->RecordCount(), 0);
  EXPECT_EQ(m->qStatusLotePrdTmv->RecordCount(), 0);

  ASSERT_TRUE(m->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.1")));
  EXPECT_EQ(Erro([&] { m->TitmTMV->Insert(); }),
            QStringLiteral("Apenas Tipos de Movimentos de último nível podem ser alterados."));
}

// A transfer that generates another movement, the item parameters that must be filled,
// lot control and the service type of the approval group.
TEST_P(dmTipoMovDb, TransferGenerationItemRequirementsAndLots)
{
  Tipo("3.2.01");
  TdmTipoMov* m = Em("3.2.01");
  m->TTMV->Edit();
  m->DefaultsGeracaoTransferencia();
  EXPECT_EQ(dmTipoMovTexto(m->TTMV, "BAIXAGERACAOPED") + dmTipoMovTexto(m->TTMV, "CONFIRMABAIXAPED") +
                dmTipoMovTexto(m->TTMV, "NAOAGRUPARITENSPED") + dmTipoMovTexto(m->TTMV, "MARCARITENSFATPED") +
                dmTipoMovTexto(m->TTMV, "GERAMOVAUTOPED"),
            QStringLiteral("10101"));
  ASSERT_EQ(m->TitmTMV->State(), dsEdit);
  EXPECT_EQ(dmTipoMovTexto(m->TitmTMV, "AFETAESTOQUEAPOSFAT") + dmTipoMovTexto(m->TitmTMV, "EDICAOQUANTIDADE"),
            QStringLiteral("1M"));

  const struct {
    const char* Coluna;
    QVariant Valor;
    const char* Obrigatorios;
  } itens[] = {
      {"USAORDENARALIQ", 1, "TRBORDENACAO"},
      {"EDICAOLOCALESTOQUEDESTINO", QStringLiteral("M"), "CODFILIALDESTINO;CODLOCDESTINO"},
      {"VALORPRIMPARCELA", 1, "OPERACAOPRIMPARCELA"},
  };
  for (const auto& c : itens) {
    const QStringList campos = QString::fromLatin1(c.Obrigatorios).split(u';');
    m->AtualizaObrigatoriosItem();
    for (const QString& f : campos)
      EXPECT_FALSE(m->TitmTMV->FieldByName(f)->Required) << qPrintable(f);
    m->TitmTMV->FieldByName(QLatin1String(c.Coluna))->SetValue(c.Valor);
    m->AtualizaObrigatoriosItem();
    for (const QString& f : campos)
      EXPECT_TRUE(m->TitmTMV->FieldByName(f)->Required) << qPrintable(f);
  }

  EXPECT_FALSE(m->ControlaLote());
  m->TTMVEXT->FieldByName(QStringLiteral("CARREGALOTEMAISANTIGO"))->SetAsInteger(1);
  EXPECT_TRUE(m->ControlaLote());

  EXPECT_FALSE(m->AtualizaTipoAtendimentoObrigatorio());
  EXPECT_FALSE(m->TTMVEXT->FieldByName(QStringLiteral("CODTIPOATENDIMENTO"))->Required);
  m->TTMVEXT->FieldByName(QStringLiteral("CODGRUPOATENDIMENTO"))->SetAsInteger(3);
  EXPECT_TRUE(m->AtualizaTipoAtendimentoObrigatorio());
  EXPECT_TRUE(m->TTMVEXT->FieldByName(QStringLiteral("CODTIPOATENDIMENTO"))->Required);
}

QX_INSTANTIATE_DB_TEST(dmTipoMovDb);

}  // namespace
