/*
 * Checks which columns of a financial entry are read-only, visible or labelled, given the row, the
 * parameters and the calling system. Rows and parameters are prepared first, then the module opens
 * or creates an entry, and the tests read the flags back from the fields of its datasets. That
 * order matters, because the rules run while an entry is being opened, created or scrolled to. One
 * test also hooks a named command into the rules, and another writes to the database between
 * visits to see whether the rules notice.
 */
#include "ModuloLancamentoFixture.h"
#include "PLPluginMan.h"

namespace {

using CamposLan = ModuloLancamentoDb;

// Registers a command under a name for the life of the object.
struct Comando {
  // LoadingOwner is set only around Add, which ties the command to this object so that the
  // destructor can remove it by the same pointer. It goes back to null so that later registrations
  // are not tied to this object.
  Comando(const QString& Nome, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Lan"), Nome, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  // The action may hold references to locals of the test, so the command must be gone before they
  // are.
  ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

}  // namespace

TEST_P(CamposLan, ReadOnlyColumnsByTheEntrysState)
{
  // colunas and valores pair up by index and override or extend the base row below. param runs
  // after the parameter defaults and before the entry is opened. livres must come out writable,
  // bloqueadas read-only.
  struct Caso {
    const char* nome;
    QStringList colunas;
    QVariantList valores;
    std::function<void(TPECXParametros*)> param;
    const char* sistema;
    QStringList livres, bloqueadas;
  };
  const auto nada = [](TPECXParametros*) {};
  // Columns that must stay writable even when the entry is blocked.
  const QStringList sempre{"IDLAN", "STATUSLAN", "CODAPLICACAO", "DTALT", "JAIMPRIMIU", "VALORBAIXADO"};
  // Several cases share a row and differ in one condition, to pin down what decides. IDMOV 5 locks
  // CODCFO under system "F" and frees it under "T". VALORIRRF 10 locks DATAVENCIMENTO when the
  // parameters are 2 and DATAEMISSAO when they are 1. A case that leaves out PAGREC keeps the base
  // value 2, so the receivables permission does not help the remitted payable.
  const Caso casos[] = {
      {"open",
       {},
       {},
       nada,
       "F",
       {"CODFILIAL", "CODCFO", "CODTDO", "PAGREC", "NUMERODOCUMENTO", "VALORORIGINAL", "DATAVENCIMENTO", "DATAEMISSAO",
        "HISTORICO", "CODCCUSTO", "CNABSTATUS", "TIPOCONTABILLAN", "CODINDEXADOR", "VALORMULTA"},
       {"DATABAIXA", "VALORBASEIRRF", "VALORIRRF", "VALORINSS", "CODCFOORIGEM"}},
      {"settled",
       {"STATUSLAN", "VALORBAIXADO"},
       {1, 100},
       nada,
       "F",
       {"HISTORICO", "CODCCUSTO", "CODTB1PCN", "DATAOP1", "CNABBANCO", "CODEVENTO"},
       {"VALORORIGINAL", "DATAVENCIMENTO", "CODCFO", "CODCXA", "VALORJUROS"}},
      {"blocked",
       {"ALTERACAOBLOQUEADA"},
       {1},
       nada,
       "F",
       sempre,
       {"HISTORICO", "CODCCUSTO", "CNABSTATUS", "IPTE", "CODCFO", "CARENCIAJUROS", "DATAOP5"}},
      {"remitted receivable",
       {"PAGREC", "CNABSTATUS"},
       {1, 1},
       nada,
       "F",
       {"CNABSTATUS", "IPTE"},
       {"HISTORICO", "CNABBANCO", "DATAPREVBAIXA"}},
      {"remitted receivable, changes allowed",
       {"PAGREC", "CNABSTATUS"},
       {1, 1},
       [](TPECXParametros* p) { p->AlterarLanRemetidosReceber = true; },
       "F",
       {"HISTORICO", "CNABBANCO"},
       {}},
      {"remitted payable, receivables allowed",
       {"CNABSTATUS"},
       {2},
       [](TPECXParametros* p) { p->AlterarLanRemetidosReceber = true; },
       "F",
       {},
       {"HISTORICO", "CNABBANCO"}},
      {"returned from the bank", {"CNABSTATUS"}, {3}, nada, "F", {"HISTORICO", "CNABBANCO"}, {}},
      {"movement, seen from finance",
       {"IDMOV"},
       {5},
       nada,
       "F",
       {"HISTORICO", "CODINDEXADOR"},
       {"NUMERODOCUMENTO", "VALORORIGINAL", "CODCFO", "CODFILIAL", "TIPOCONTABILLAN"}},
      {"movement, number may change",
       {"IDMOV"},
       {5},
       [](TPECXParametros* p) { p->AlterarDocLanMedulon = true; },
       "F",
       {"NUMERODOCUMENTO"},
       {"VALORORIGINAL"}},
      {"movement, seen from inventory",
       {"IDMOV"},
       {5},
       nada,
       "T",
       {"NUMERODOCUMENTO", "VALORORIGINAL", "CODCFO", "CODFILIAL"},
       {}},
      {"movement of a vendor document", {"IDMOV", "CODTDO"}, {5, "VEN"}, nada, "F", {"CODCFO"}, {"CODTDO"}},
      {"payable income tax", {"CLASSIFICACAO"}, {6}, nada, "F", {"VALORJUROS"}, {"VALORMULTA", "PAGREC"}},
      {"payable income tax of an invoice being built",
       {"CLASSIFICACAO", "NFOUDUP"},
       {6, 3},
       nada,
       "F",
       {"VALORMULTA"},
       {"PAGREC"}},
      {"withholding dated by due date",
       {"VALORIRRF"},
       {10},
       [](TPECXParametros* p) { p->DataGeracaoIRRF = p->DataGeracaoIRRFPJ = 2; },
       "F",
       {"DATAEMISSAO", "DATACONTABILIZ"},
       {"DATAVENCIMENTO"}},
      {"withholding dated by issue date",
       {"VALORIRRF"},
       {10},
       [](TPECXParametros* p) { p->DataGeracaoIRRF = p->DataGeracaoIRRFPJ = 1; },
       "F",
       {"DATAVENCIMENTO"},
       {"DATAEMISSAO"}},
      {"foreign currency", {"CODMOEVALORORIGINAL"}, {"US$"}, nada, "F", {"CODMOEVALORORIGINAL"}, {"CODINDEXADOR"}},
  };
  ExecSQLCommandDB(
      Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 2)"), {});
  // Incremented before use, so the first case writes entry 901 and no two cases share a row.
  int id = 900;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QStringList colunas{"PAGREC",        "CODCOLCFO", "CODCFO",  "CODMOEVALORORIGINAL", "CODTDO", "CODFILIAL",
                        "VALORORIGINAL", "STATUSLAN", "NFOUDUP", "BAIXAAUTORIZADA"};
    QVariantList valores{2, 1, "F1", "R$", "NF", 1, 100, 0, 0, 1};
    for (int i = 0; i < c.colunas.size(); ++i) {
      // A column already in the base row is replaced in place, so none is named twice; others are
      // appended. For "settled", STATUSLAN at index 7 goes from 0 to 1, and VALORBAIXADO becomes
      // an eleventh column with 100.
      const qsizetype at = colunas.indexOf(c.colunas[i]);
      if (at >= 0)
        valores[at] = c.valores[i];
      else {
        colunas << c.colunas[i];
        valores << c.valores[i];
      }
    }
    Lancamento(++id, colunas, valores);
    // The parameters outlive a case, so the defaults are applied again before the case makes its
    // own change.
    AplicaDefaultsParametros();
    // The movement case expects NUMERODOCUMENTO locked, which needs this flag off; the case after
    // it turns it on through param.
    Param()->AlterarDocLanMedulon = false;
    c.param(Param());
    // Set on each pass, since the inventory case would otherwise leave "T" behind for the ones
    // after it.
    CodSistema = QString::fromLatin1(c.sistema);
    Abre(id);
    for (const QString& f : c.livres)
      EXPECT_FALSE(M->qLan->FieldByName(f)->ReadOnly) << f.toStdString();
    for (const QString& f : c.bloqueadas)
      EXPECT_TRUE(M->qLan->FieldByName(f)->ReadOnly) << f.toStdString();
  }

  // a new entry whose settlement is not authorised keeps its value and side
  AplicaDefaultsParametros();
  Novo();
  Set(M->qLan, "BAIXAAUTORIZADA", 0);
  // The flag was changed after Novo, so the rules are called directly to take the new value into
  // account.
  M->Lancamento()->HabilitaCampos();
  for (const char* f : {"PAGREC", "CODMOEVALORORIGINAL", "CODINDEXADOR", "VALORORIGINAL"})
    EXPECT_TRUE(M->qLan->FieldByName(QString::fromLatin1(f))->ReadOnly) << f;
  // DATABAIXA and VALORIRRF are locked on the stored open entry above but expected free on this
  // new one.
  for (const char* f : {"CODCFO", "DATABAIXA", "VALORIRRF", "HISTORICO"})
    EXPECT_FALSE(M->qLan->FieldByName(QString::fromLatin1(f))->ReadOnly) << f;
}

TEST_P(CamposLan, RegisteredCommandAdjustsTheRules)
{
  Lancamento(900, {"PAGREC", "CODCOLCFO", "CODCFO", "CODTDO", "CODFILIAL", "VALORORIGINAL", "STATUSLAN"},
             {2, 1, "F1", "NF", 1, 100, 1});
  // Declared before comando, so it outlives the command that refers to it. It starts false, so the
  // check after Abre also proves that the command ran.
  bool baixado = false;
  Comando comando(QStringLiteral("TccHabilitaCamposFLan"), [&](QObject* P) {
    // A failed ASSERT leaves only this lambda, not the test. With a wrong type baixado stays
    // false, and the check after Abre fails as well.
    auto* plg = dynamic_cast<TPlgHabilitaCamposFLan*>(P);
    ASSERT_NE(plg, nullptr);
    baixado = plg->Baixado;
    // after the rules: the settled value is still locked here
    ASSERT_TRUE(plg->Fields->FieldByName(QStringLiteral("VALORORIGINAL"))->ReadOnly);
    plg->Fields->FieldByName(QStringLiteral("VALORORIGINAL"))->ReadOnly = false;
  });
  Abre(900);
  EXPECT_TRUE(baixado);
  EXPECT_FALSE(M->qLan->FieldByName(QStringLiteral("VALORORIGINAL"))->ReadOnly);
  // The command did not touch this column, so the lock set by the rules must survive.
  EXPECT_TRUE(M->qLan->FieldByName(QStringLiteral("DATAVENCIMENTO"))->ReadOnly);
}

TEST_P(CamposLan, OptionalColumnsFollowTheParameters)
{
  Param()->UsarTabOp1 = false;
  Param()->UsarTabOp2 = true;
  Param()->NomeTabOp2 = QStringLiteral("Portador");
  Param()->UsarValorOp1 = true;
  Param()->NomeValorOp1 = QStringLiteral("Frete");
  Param()->UsarFormulasParaValores = true;
  Param()->UsarCapMensal = false;
  Param()->UsarHistorico = false;
  // The two widths differ so that a mix-up shows: 8 belongs to the document number, 6 to both
  // accounting numbers.
  Param()->TamNumeroDoc = 8;
  Param()->TamSegundoNumero = 6;
  Param()->DefNumContabInclusao = 2;
  Param()->DefNumContCheque = 1;
  Novo();
  // rotulo is compared only for visible columns; a hidden one must have an empty label, whatever
  // stands here.
  struct Esperado {
    const char* campo;
    bool visivel;
    const char* rotulo;
  };
  for (const Esperado& e :
       {Esperado{"CODTB1PCN", false, "CODTB1PCN"}, Esperado{"CODTB2PCN", true, "Portador"},
        Esperado{"VALOROP1", true, "Frete"}, Esperado{"FORMULAVALOROP1", true, "Fórmula p/ Frete"},
        Esperado{"FORMULAJUROS", true, "Fórmula p/ Juros"},
        Esperado{"FORMULACAPITALIZACAO", false, "FORMULACAPITALIZACAO"}, Esperado{"HISTORICO", false, "HISTORICO"}}) {
    TField* f = M->qLan->FieldByName(QString::fromUtf8(e.campo));
    EXPECT_EQ(f->Visible, e.visivel) << e.campo;
    // A hidden column must also be read-only.
    EXPECT_EQ(f->ReadOnly, !e.visivel) << e.campo;
    if (!e.visivel)
      EXPECT_TRUE(f->DisplayLabel.isEmpty()) << e.campo;
    else
      EXPECT_EQ(f->DisplayLabel, QString::fromUtf8(e.rotulo));
  }
  EXPECT_EQ(M->qLan->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->DisplayWidth, 8);
  EXPECT_EQ(M->qLan->FieldByName(QStringLiteral("NUMEROCONTABIL"))->DisplayWidth, 6);
  EXPECT_EQ(M->qLan->FieldByName(QStringLiteral("NUMCONTABILBX"))->DisplayWidth, 6);
}

// The rules keep what they read beyond the row (relations, document types, party kinds) while
// the entries are scrolled; a write between two visits of an entry is seen by the second.
TEST_P(CamposLan, RulesSeeWritesMadeBetweenTwoVisits)
{
  // Entry 901 depends on the document type, 902 and 903 on their relation, and 904, with 10
  // withheld, on the kind of party. All share F1 and NF.
  const QStringList colunas{"PAGREC",    "CODCOLCFO", "CODCFO",          "CODTDO", "CODFILIAL", "VALORORIGINAL",
                            "STATUSLAN", "NFOUDUP",   "BAIXAAUTORIZADA", "IDMOV",  "VALORIRRF"};
  Lancamento(901, colunas, {2, 1, "F1", "NF", 1, 100, 0, 0, 1, 5, 0});
  Lancamento(902, colunas, {2, 1, "F1", "NF", 1, 100, 0, 0, 1, QVariant(), 0});
  Lancamento(903, colunas, {2, 1, "F1", "NF", 1, 100, 0, 0, 1, QVariant(), 0});
  Lancamento(904, colunas, {2, 1, "F1", "NF", 1, 100, 0, 0, 1, QVariant(), 10});
  Param()->DataGeracaoIRRF = 2;  // persons: by due date
  Param()->DataGeracaoIRRFPJ = 1;  // companies: by issue date
  Cria();
  TDataSet* q = M->qLan;
  q->Open();
  // each visit moves from another entry: the scroll applies the rules
  const auto visita = [&](int IdLan) { ASSERT_TRUE(q->Locate(QStringLiteral("IDLAN"), IdLan)) << IdLan; };
  const auto somenteLeitura = [&](const char* Campo) { return q->FieldByName(QString::fromLatin1(Campo))->ReadOnly; };
  // Runs the same visits before and after the writes, with the expectations flipped. It ends on
  // 904 and starts on 901, so a second run also begins with a real move.
  const auto confere = [&](bool Escrito) {
    SCOPED_TRACE(Escrito ? "after the writes" : "before the writes");
    visita(901);  // a movement's entry: its party stays only on a vendor document
    EXPECT_EQ(somenteLeitura("CODCFO"), !Escrito);
    for (int id : {902, 903}) {  // linked to each other after the writes
      visita(id);
      EXPECT_EQ(somenteLeitura("CODFILIAL"), Escrito) << id;
      EXPECT_EQ(somenteLeitura("VALORORIGINAL"), Escrito) << id;
      EXPECT_EQ(M->Lancamento()->TemVinculo(), Escrito) << id;
    }
    visita(904);  // withheld income tax: the date of the party's kind is locked
    EXPECT_EQ(somenteLeitura("DATAEMISSAO"), !Escrito);
    EXPECT_EQ(somenteLeitura("DATAVENCIMENTO"), Escrito);
  };
  // Lets the rules read the old data first; without this pass the second could not reveal stale
  // values.
  confere(false);
  // A single row links the pair, yet both entries must report the link. Only 903, the IDLANREL
  // side, gets its TIPOREL 2 as RelacaoDestino.
  Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 902, 903, 2});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FTDO SET EDEVOLUCAO = 6 WHERE CODCOLIGADA = 1 AND CODTDO = 'NF'"), {});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET PESSOAFISOUJUR = 'F' WHERE CODCOLIGADA = 1 AND CODCFO = 'F1'"),
                   {});
  confere(true);
  // the relations the module reads for the current entry come from the same place
  visita(903);
  EXPECT_EQ(M->Lancamento()->RelacaoDestino, 2);
  EXPECT_EQ(M->Lancamento()->RelacaoOrigem, 0);
  EXPECT_EQ(M->Lancamento()->RelacoesLidasDe, 903);
  // a write before every visit (as a cancellation walking its entries makes): each visit sees
  // the write made just before it, also the visit after one that read its entry alone
  const QString apaga = QStringLiteral("DELETE FROM FRELLAN WHERE CODCOLIGADA = 1 AND IDLAN = 902");
  // The cursor stands on 903 and no entry follows itself, so every step scrolls. The first step
  // deletes the link left from above, the third inserts it and sees 2, and the fourth must see
  // none again.
  const std::pair<int, bool> visitas[] = {{902, false}, {901, false}, {903, true}, {902, false}, {903, true}};
  for (const auto& [id, ligados] : visitas) {
    if (ligados)
      Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 902, 903, 2});
    else
      ExecSQLCommandDB(Db, apaga, {});
    visita(id);
    EXPECT_EQ(M->Lancamento()->TemVinculo(), ligados && id != 901) << id;
    EXPECT_EQ(M->Lancamento()->RelacaoDestino, ligados && id == 903 ? 2 : 0) << id;
    // Removed after the visit, so the next linked step inserts the link anew rather than a second
    // copy.
    if (ligados)
      ExecSQLCommandDB(Db, apaga, {});
  }
}

TEST_P(CamposLan, TaxLinesLockTheirKeysAndTheValueBySettlement)
{
  Lancamento(900, {"PAGREC", "CODCOLCFO", "CODCFO", "CODTDO", "CODFILIAL", "VALORORIGINAL", "STATUSLAN"},
             {2, 1, "F1", "NF", 1, 100, 0});
  Lancamento(901, {"PAGREC", "CODCOLCFO", "CODCFO", "CODTDO", "CODFILIAL", "VALORORIGINAL", "STATUSLAN"},
             {2, 1, "F1", "NF", 1, 100, 1});
  for (int id : {900, 901})
    Insere(QStringLiteral("FTRBLAN"), {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR", "CODRETENCAO"},
           {1, id, id, "ISS", 5, "1708"});
  // The entries differ only in STATUSLAN, so the lock on VALOR can come from nothing else. The key
  // columns are locked on both.
  for (const auto& [id, valorBloqueado] : {std::pair{900, false}, std::pair{901, true}}) {
    SCOPED_TRACE(id);
    Abre(id);
    // One tax line was written per entry, so another count means the lines do not follow the
    // opened entry.
    ASSERT_EQ(M->qTrbLan->RecordCount(), 1);
    for (const char* f : {"IDTRBLAN", "CODTRB", "ALIQUOTA", "CODRETENCAO"})
      EXPECT_TRUE(M->qTrbLan->FieldByName(QString::fromLatin1(f))->ReadOnly) << f;
    EXPECT_EQ(M->qTrbLan->FieldByName(QStringLiteral("VALOR"))->ReadOnly, valorBloqueado);
  }
}

// Parameterised tests run only once their suite is instantiated.
QX_INSTANTIATE_DB_TEST(CamposLan);
