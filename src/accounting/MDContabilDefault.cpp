// The default accounts of an event item's origin and their default apportionment.
#include "MDContabil.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <utility>

namespace {

// One equality condition of a default lookup. Coluna is pasted into the statement and also names
// its marker, so it must be a column name fixed in the code; Valor only travels as a bound value.
// The pointer is not owned, which the string literals and static tables used here satisfy.
struct TContabilDefaultChave {
  const char* Coluna;
  QVariant Valor;
};

// "SELECT * FROM <table> <hint> WHERE CODCOLIGADA = :1 AND <key> = :2 ... AND <kind> = :n"
// with the class filter; the values bound in the order of their markers.
QString ContabilDefaultSimples(const char* Tabela, const QString& Hint, int Coligada,
                               const QList<TContabilDefaultChave>& Chaves, const char* ColunaTipo, int Tipo,
                               const QString& Filtro, const QString& Classe, QVariantList& Valores)
{
  // For origin 2 the text becomes "... FROM DNATCONT <hint> WHERE CODCOLIGADA = :CODCOLIGADA AND
  // IDNAT = :IDNAT AND TIPO = :TIPO", with the values company, IDNAT, kind.
  QString sql = QStringLiteral("SELECT * FROM %1 %2 WHERE CODCOLIGADA = :CODCOLIGADA").arg(QLatin1String(Tabela), Hint);
  // Assigned, not appended: whatever the caller's list held is dropped, so extra values may be
  // added only after this function returns.
  Valores = {Coligada};
  for (const TContabilDefaultChave& c : Chaves) {
    sql += QStringLiteral(" AND %1 = :%1").arg(QLatin1String(c.Coluna));
    Valores << c.Valor;
  }
  if (ColunaTipo) {
    sql += QStringLiteral(" AND %1 = :%1").arg(QLatin1String(ColunaTipo));
    Valores << Tipo;
  }
  // The class goes last, and text and value are added together; a condition without its value
  // would shift every later binding.
  if (!Filtro.isEmpty()) {
    sql += Filtro;
    Valores << Classe;
  }
  return sql;
}

}  // namespace

// Leaves Q open on the default rows of the current event item and names in CampoId the column that
// identifies such a row. DEFAULTCONTA picks the table and key, ORIGEMDEFAULT the kind of row, and
// the incidence letter the dataset the key is read from. Most origins only fill sql and valores
// and share the prepare and open at the end; 17 and 37 delegate to virtual methods and return
// early. ObtemDefaultRateio switches on the same origin numbers, so a new origin that can be
// apportioned needs a case in both.
void TContabil::ObtemDefaultContabilidade(TQXSQuery* Q, QString& CampoId)
{
  const QString letra = Incidencia();
  TDataSet* fonte = FonteIncidencia(letra);
  TDataSet* cab = FDS.Cabecalho;
  const QVariant classe = Item("CLASSCONTA");
  // the class is bound, never written into the statement
  FiltroClasse.clear();
  // Both members outlive the call, so they are reset for each item; otherwise an item without a
  // class would keep filtering by the previous item's class.
  ValorClasse.clear();
  if (!classe.isNull() && classe.isValid()) {
    FiltroClasse = QStringLiteral(" AND UPPER( CLASSCONTA) = :CLASSCONTA ");
    // Upper-cased here because the condition upper-cases the column: a class "a1" on the item is
    // bound as "A1" and matches rows stored as either.
    ValorClasse = classe.toString().toUpper();
  }
  // Closed before the switch, since several origins raise: after a failure Q is closed instead of
  // still showing the previous item's rows.
  Q->Close();
  const int origem = Item("DEFAULTCONTA").toInt();
  const int tipo = Item("ORIGEMDEFAULT").toInt();
  QString hint;
  SQLNoLock(hint);
  QString sql;
  QVariantList valores;
  // Overwrites sql, valores and CampoId together and already includes kind and class. A case that
  // needs a further condition must append it after this call, its value at the end of valores.
  auto simples = [&](const char* Tabela, const QList<TContabilDefaultChave>& Chaves, const char* ColunaTipo,
                     const char* Id) {
    sql = ContabilDefaultSimples(Tabela, hint, FCodColigada, Chaves, ColunaTipo, tipo, FiltroClasse, ValorClasse,
                                 valores);
    CampoId = QString::fromLatin1(Id);
  };
  // True only when the origin list names a field for the position and the header really has that
  // field. It looks at the header alone, so it says nothing about roles read from the incidence
  // dataset.
  auto temCampo = [&](int Posicao) {
    const QString c = CampoOrigem(Posicao);
    return !c.isEmpty() && cab->FindField(c);
  };
  // A statement that opens normally but returns no rows: the caller finds no default instead of an
  // error, and the table's columns, CampoId included, still exist. The values are cleared because
  // the text has no markers.
  auto nenhum = [&](const char* Tabela, const char* Id) {
    sql = QStringLiteral("SELECT * FROM %1 %2 WHERE 0=1").arg(QLatin1String(Tabela), hint);
    valores.clear();
    CampoId = QString::fromLatin1(Id);
  };
  auto doProduto = [&](const char* Coluna) {
    return ExecSQLValor(
        QStringLiteral("SELECT %1 FROM TPRD%2 WHERE IDPRD=:A AND CODCOLIGADA=:B").arg(QLatin1String(Coluna), hint),
        {ValorPosicao(fonte, poIdPrd), FCodColigada}, QVariant());
  };
  // Gives an invalid QVariant when the incidence has no dataset, the dataset is closed, the field
  // does not exist or it is null, so callers need no checks of their own.
  auto campoFonte = [&](const char* Campo) {
    TField* f = fonte && fonte->Active() ? fonte->FindField(QString::fromLatin1(Campo)) : nullptr;
    return f && !f->IsNull() ? f->Value() : QVariant();
  };

  // Parallel tables indexed by origin minus 7, as are the origin field positions from
  // poTabEstoque1. Origin 9 gives index 2: TTB3CONT, keyed by CODTB3FAT with the value at position
  // 14. The five entries fill positions 12 to 16; a sixth would read position 17, which is
  // poTabFin2.
  static const char* const tabEstoque[] = {"TTB1CONT", "TTB2CONT", "TTB3CONT", "TTB4CONT", "TTB5CONT"};
  static const char* const idEstoque[] = {"IDTB1CONT", "IDTB2CONT", "IDTB3CONT", "IDTB4CONT", "IDTB5CONT"};
  static const char* const codEstoque[] = {"CODTB1FAT", "CODTB2FAT", "CODTB3FAT", "CODTB4FAT", "CODTB5FAT"};
  // Indexed by origin minus 22. Table 2 is left out because origin 14 handles it with its own
  // position, so index and table number part after the first entry: origin 24 gives index 2,
  // FTB4CONT, CODTB4PCN and position 29. A fifth entry would run into position 31, poColCxaTransf.
  static const char* const tabFin[] = {"FTB1CONT", "FTB3CONT", "FTB4CONT", "FTB5CONT"};
  static const char* const idFin[] = {"IDTB1CONT", "IDTB3CONT", "IDTB4CONT", "IDTB5CONT"};
  static const char* const codFin[] = {"CODTB1PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"};

  switch (origem) {
  case 1:
  case 34:
  case 35: {
    // For origin 1 a missing CodCfo field is a configuration error and raises; a missing CodColCfo
    // field only yields an empty result, for all three origins.
    if (origem == 1 && !temCampo(poCodCfo))
      throw Exception(
          QStringLiteral("Não é possível utilizar defaults contábeis de cliente/fornecedor neste contexto."));
    if (!temCampo(poCodColCfo) || (origem == 1 && !temCampo(poCodCfo))) {
      nenhum("FCFOCONT", "IDCFOCONT");
      break;
    }
    // Origins 34 and 35 fix the side at 1 and 2 whatever the document; origin 1 follows
    // LadoCliente, so the same event item reads different rows for a client and a supplier
    // document.
    const int pagrec = origem == 34 ? 1 : origem == 35 ? 2 : LadoCliente ? 1 : 2;
    simples("FCFOCONT", {{"CODCOLCFO", ValorPosicao(cab, poCodColCfo)}, {"CODCFO", ValorPosicao(cab, poCodCfo)}},
            "TIPO", "IDCFOCONT");
    // Comes after the optional class filter in the text, so its value is appended after the class
    // too: company, CODCOLCFO, CODCFO, kind, class if there is one, PAGREC.
    sql += QStringLiteral(" AND PAGREC = :PAGREC");
    valores << pagrec;
    break;
  }
  case 2: simples("DNATCONT", {{"IDNAT", ValorPosicao(fonte, poIdNat)}}, "TIPO", "IDNATCONT"); break;
  case 3: {
    // With incidence "T" the tax code comes from the bound row, so each row can lead to its own
    // default; with other letters the event item itself names the tax.
    const QVariant trb = letra == u"T" ? campoFonte("CODTRB") : Item("CODTRB");
    simples("DTRBCONT", {{"CODTRB", trb}}, "TIPO", "IDTRBCONT");
    break;
  }
  // Reads the header's own branch; origin 15 queries the same table with the destination branch,
  // and origin 13 takes the branch from the incidence dataset.
  case 4: simples("TFILCONT", {{"CODFILIAL", ValorPosicao(cab, poFilial)}}, "TIPO", "IDFILCONT"); break;
  case 5: simples("TPRDCONT", {{"IDPRD", ValorPosicao(fonte, poIdPrd)}}, "TIPO", "IDPRDCONT"); break;
  case 6: simples("TRPRCONT", {{"CODRPR", ValorPosicao(cab, poCodRpr)}}, "TIPO", "IDRPRCONT"); break;
  case 7:
  case 8:
  case 9:
  case 10:
  case 11: {
    const int n = origem - 7;
    simples(tabEstoque[n], {{codEstoque[n], ValorPosicao(fonte, poTabEstoque1 + n)}}, "TIPO", idEstoque[n]);
    break;
  }
  case 12: simples("TCCUSTOCONT", {{"CODCCUSTO", ValorPosicao(fonte, poCCusto)}}, "TIPO", "IDCCUSTOCONT"); break;
  case 13:
    simples("TDEPCONT",
            {{"CODFILIAL", ValorPosicao(fonte, poFilial)}, {"CODDEPARTAMENTO", ValorPosicao(fonte, poDepartamento)}},
            "TIPO", "IDDEPCONT");
    break;
  case 14: simples("FTB2CONT", {{"CODTB2PCN", ValorPosicao(fonte, poTabFin2)}}, "TIPO", "IDTB2PCNCONT"); break;
  case 15: simples("TFILCONT", {{"CODFILIAL", ValorPosicao(cab, poFilialDestino)}}, "TIPO", "IDFILCONT"); break;
  case 16:
    sql = QStringLiteral(
              "SELECT * FROM ZLANCONT %1 WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND TIPO = :3 AND INCOUBX = "
              ":4")
              .arg(hint);
    valores = {FCodColigada, ValorPosicao(cab, poIdDocumento), tipo, 4};
    CampoId = QStringLiteral("IDLANCONT");
    break;
  case 17:
    // CampoId is set first because this path skips the common ending. ObtemDefaultCaixa only
    // prepares Q, hence the Open here; falling through to the end would replace its statement with
    // an empty one.
    CampoId = QStringLiteral("IDCXACONT");
    ObtemDefaultCaixa(cab, Q, FiltroClasse);
    Q->Open();
    return;
  case 21:
    if (!temCampo(poTipoDoc))
      throw Exception(
          QStringLiteral("Não é possível utilizar defaults contábeis de tipo de documento neste contexto."));
    simples("FTDOCONT", {{"CODTDO", ValorPosicao(cab, poTipoDoc)}}, "TIPO", "IDTDOCONT");
    break;
  case 22:
  case 23:
  case 24:
  case 25: {
    const int n = origem - 22;
    // These tables keep the kind in DEBOUCRED instead of TIPO; the value bound is the same
    // ORIGEMDEFAULT.
    simples(tabFin[n], {{codFin[n], ValorPosicao(fonte, poTabFin1 + n)}}, "DEBOUCRED", idFin[n]);
    break;
  }
  case 26:
    // There is no default table for this origin, so the select shapes the product group's account
    // like a default row: one account at 100 percent, with branch, department, cost centre and
    // history null. IDRAT is null as well, so the row identifies no apportionment, and
    // ObtemDefaultRateio has no case for 26.
    sql = QStringLiteral(
              " SELECT IGRPCONT.CODCOLIGADA, NULL AS TIPO, 100 AS PERCENTUAL, NULL AS CODFILIAL, NULL AS "
              "CODDEPARTAMENTO, NULL AS CODCCUSTO,  NULL AS CODHISTP, NULL AS COMPLHISTORICO, CODCOLCBEM AS "
              "CODCOLCONTA,  CONTABEM AS CODCONTA, NULL AS CLASSCONTA, NULL AS IDRAT FROM IGRPCONT %1, TPRD "
              "%1 WHERE IGRPCONT.CODCOLIGADA = :1 AND IGRPCONT.CODCOLIGADA = TPRD.CODCOLIGADA AND "
              "IGRPCONT.CODGRUPO = TPRD.CODGRUPO AND TPRD.IDPRD = :2")
              .arg(hint);
    valores = {FCodColigada, ValorPosicao(fonte, poIdPrd)};
    if (!FiltroClasse.isEmpty()) {
      sql += FiltroClasse;
      valores << ValorClasse;
    }
    CampoId = QStringLiteral("IDRAT");
    break;
  case 32:
    if (!temCampo(poCxaTransf)) {
      nenhum("FCXACONT", "IDCXACONT");
      break;
    }
    simples("FCXACONT", {{"CODCXA", ValorPosicao(cab, poCxaTransf)}, {"CODCOLCXA", ValorPosicao(cab, poColCxaTransf)}},
            "TIPO", "IDCXACONT");
    sql += QStringLiteral(" AND MUTUO = 0");
    break;
  case 33: simples("TTRACONT", {{"CODTRA", campoFonte("CODTRA")}}, "DEBOUCRED", "IDTRACONT"); break;
  case 36:
    simples("TFORMAPAGTOCONT", {{"IDFORMAPAGTO", campoFonte("IDFORMAPAGTO")}}, "TIPO", "IDFORMAPAGTOCONT");
    break;
  case 37:
    CampoId = QStringLiteral("IDLANCONT");
    // The base method raises, so the Open is reached only in a descendant whose override returns
    // normally, having left Q prepared.
    ValidaDefaultBaixa(cab, Q, tipo);
    Q->Open();
    return;
  case 38: {
    QVariant aplicacao;
    // Tests whether the column exists, not whether it is filled: a dataset that has IDTIPOAPLFIN
    // null does not fall back to the lookup through FAPLFIN.
    if (fonte && fonte->FindField(QStringLiteral("IDTIPOAPLFIN")))
      aplicacao = campoFonte("IDTIPOAPLFIN");
    else
      aplicacao = ExecSQLValor(QStringLiteral("SELECT IDTIPOAPLFIN FROM FAPLFIN %1WHERE CODCOLIGADA = :1   AND "
                                              "IDAPLFIN    = :2 ")
                                   .arg(hint),
                               {FCodColigada, campoFonte("IDAPLFIN")}, 0);
    simples("FTIPOAPLFINCONT", {{"IDAPLFIN", aplicacao}}, "TIPO", "IDAPLFINCONT");
    break;
  }
  case 39:
    // Origins 39 to 41 start at the entry in SLAN and join out to the default table. DISTINCT
    // keeps a default reached through several joined rows from being returned, and so accounted,
    // more than once.
    sql = QStringLiteral(
        "SELECT DISTINCT SBOLSACONT.* FROM SLAN JOIN SBOLSALAN ON SBOLSALAN.CODCOLIGADA = "
        "SLAN.CODCOLIGADA AND SBOLSALAN.IDLAN = SLAN.IDLAN JOIN SBOLSACONT ON SBOLSACONT.CODCOLIGADA = "
        "SBOLSALAN.CODCOLIGADA AND SBOLSACONT.CODBOLSA = SBOLSALAN.CODBOLSA WHERE SLAN.CODCOLIGADA = "
        ":CODCOLIGADA AND SLAN.IDLAN = :IDLAN AND SBOLSACONT.TIPO = :TIPO AND SBOLSACONT.CODBOLSA = "
        ":CODBOLSA");
    valores = {FCodColigada, campoFonte("IDLAN"), tipo, campoFonte("CODBOLSA")};
    CampoId = QStringLiteral("IDBOLSACONT");
    break;
  case 40:
    sql = QStringLiteral(
        "SELECT DISTINCT SSERVICOCONT.* FROM SLAN JOIN SPARCELA ON SPARCELA.CODCOLIGADA = "
        "SLAN.CODCOLIGADA AND SPARCELA.IDPARCELA = SLAN.IDPARCELA JOIN SSERVICOCONT ON "
        "SSERVICOCONT.CODCOLIGADA = SPARCELA.CODCOLIGADA AND SSERVICOCONT.CODSERVICO = "
        "SPARCELA.CODSERVICO WHERE SLAN.CODCOLIGADA = :CODCOLIGADA AND SLAN.IDLAN = :IDLAN AND "
        "SSERVICOCONT.TIPO = :TIPO");
    valores = {FCodColigada, campoFonte("IDLAN"), tipo};
    CampoId = QStringLiteral("IDSERVICOCONT");
    break;
  case 41:
    sql = QStringLiteral(
        "SELECT DISTINCT SHABILITACAOFILIALCONT.* FROM SLAN JOIN SPARCELA ON SPARCELA.CODCOLIGADA = SLAN.CODCOLIGADA "
        "AND SPARCELA.IDPARCELA = SLAN.IDPARCELA JOIN SCONTRATO ON SCONTRATO.CODCOLIGADA = SPARCELA.CODCOLIGADA AND "
        "SCONTRATO.CODCONTRATO = SPARCELA.CODCONTRATO AND SCONTRATO.RA = SPARCELA.RA AND SCONTRATO.IDPERLET = "
        "SPARCELA.IDPERLET JOIN SHABILITACAOFILIALCONT ON SHABILITACAOFILIALCONT.CODCOLIGADA = SCONTRATO.CODCOLIGADA "
        "AND SHABILITACAOFILIALCONT.IDHABILITACAOFILIAL = SCONTRATO.IDHABILITACAOFILIAL WHERE SLAN.CODCOLIGADA = "
        ":CODCOLIGADA AND SLAN.IDLAN = :IDLAN AND SHABILITACAOFILIALCONT.TIPO = :TIPO");
    valores = {FCodColigada, campoFonte("IDLAN"), tipo};
    CampoId = QStringLiteral("IDHABFILIALCONT");
    break;
  case 49:
    simples("TTBORCAMENTOCONT", {{"CODTBORCAMENTO", doProduto("CODTBORCAMENTO").toString()}}, "DEBOUCRED",
            "IDTBORCAMENTOCONT");
    break;
  default: throw Exception(QStringLiteral("Origem de default contábil %1 não prevista.").arg(origem));
  }
  // These three statements are written out without the class filter, so it is added here. Their
  // text ends in the WHERE conditions, which lets both the condition and its value simply go last.
  if (origem >= 39 && origem <= 41 && !FiltroClasse.isEmpty()) {
    sql += FiltroClasse;
    valores << ValorClasse;
  }
  PrepareSQLDataSet(Q, sql, valores);
  Q->Open();
}

// Prepares the cash account default but leaves Q closed for the caller to open, so an override
// must do the same. The condition comes from Filtro but its value from the ValorClasse member, so
// the two must describe the same class, as they do when ObtemDefaultContabilidade passes
// FiltroClasse.
void TContabil::ObtemDefaultCaixa(TDataSet* Cabecalho, TQXSQuery* Q, const QString& Filtro)
{
  QString hint;
  SQLNoLock(hint);
  QVariantList valores;
  // Built with an empty filter so that the class is added below, after MUTUO; that condition has
  // no marker and does not disturb the order of the values.
  QString sql = ContabilDefaultSimples("FCXACONT", hint, FCodColigada,
                                       {{"CODCXA", ValorPosicao(Cabecalho, poCodCxa)},
                                        {"CODCOLCXA", ValorPosicao(Cabecalho, poCodColCxa)}},
                                       "TIPO", Item("ORIGEMDEFAULT").toInt(), QString(), QString(), valores);
  sql += QStringLiteral(" AND MUTUO = 0");
  if (!Filtro.isEmpty()) {
    sql += Filtro;
    valores << ValorClasse;
  }
  PrepareSQLDataSet(Q, sql, valores);
}

// Origin 37 is refused unless a descendant overrides this. An override has to prepare Q, since the
// caller opens it right after.
void TContabil::ValidaDefaultBaixa(TDataSet*, TQXSQuery*, int)
{
  throw Exception(
      QStringLiteral("A opção de buscar o default de baixa dos lançamentos faturados só pode ser "
                     "utilizada na baixa de vencimentos de fatura."));
}

// Opens the apportionment rows of one default. IdDefault must be the value of the CampoId column
// that ObtemDefaultContabilidade named for the same item, because the key chosen here is that same
// column. Neither kind nor class is filtered again: the identifier already settles the default
// row.
void TContabil::ObtemDefaultRateio(TQXSQuery* Q, const QVariant& IdDefault)
{
  Q->Close();
  const char* tabela = nullptr;
  const char* id = nullptr;
  switch (Item("DEFAULTCONTA").toInt()) {
  case 1:
  case 34:
  case 35: tabela = "FCFORAT", id = "IDCFOCONT"; break;
  case 2: tabela = "DNATRAT", id = "IDNATCONT"; break;
  case 3: tabela = "DTRBRAT", id = "IDTRBCONT"; break;
  case 4:
  case 15: tabela = "TFILRAT", id = "IDFILCONT"; break;
  case 5: tabela = "TPRDRAT", id = "IDPRDCONT"; break;
  case 6: tabela = "TRPRRAT", id = "IDRPRCONT"; break;
  case 7: tabela = "TTB1RAT", id = "IDTB1CONT"; break;
  case 8: tabela = "TTB2RAT", id = "IDTB2CONT"; break;
  case 9: tabela = "TTB3RAT", id = "IDTB3CONT"; break;
  case 10: tabela = "TTB4RAT", id = "IDTB4CONT"; break;
  case 11: tabela = "TTB5RAT", id = "IDTB5CONT"; break;
  case 12: tabela = "TCCUSTORAT", id = "IDCCUSTOCONT"; break;
  case 13: tabela = "TDEPRAT", id = "IDDEPCONT"; break;
  case 14: tabela = "FTB2RAT", id = "IDTB2PCNCONT"; break;
  case 16: tabela = "FLANRAT", id = "IDLANCONT"; break;
  case 17:
  case 32: tabela = "FCXARAT", id = "IDCXACONT"; break;
  case 21: tabela = "FTDORAT", id = "IDTDOCONT"; break;
  // The key alone does not tell the tables apart: IDTB1CONT also serves origin 7, where it points
  // into TTB1RAT, so table and key must be changed as a pair.
  case 22: tabela = "FTB1RAT", id = "IDTB1CONT"; break;
  case 23: tabela = "FTB3RAT", id = "IDTB3CONT"; break;
  case 24: tabela = "FTB4RAT", id = "IDTB4CONT"; break;
  case 25: tabela = "FTB5RAT", id = "IDTB5CONT"; break;
  case 38: tabela = "FTIPOAPLFINRAT", id = "IDAPLFINCONT"; break;
  case 39: tabela = "SBOLSARAT", id = "IDBOLSACONT"; break;
  case 40: tabela = "SSERVICORAT", id = "IDSERVICOCONT"; break;
  case 41: tabela = "SHABILITACAOFILIALRAT", id = "IDHABFILIALCONT"; break;
  case 49: tabela = "TTBORCAMENTO", id = "IDTBORCAMENTOCONT"; break;
  // Also reached by origins that do have a default account but no apportionment table here: 26,
  // 33, 36 and 37. Q is already closed by then.
  default: throw Exception(QStringLiteral("Não existe default encontrado para rateio gerencial"));
  }
  QString hint;
  SQLNoLock(hint);
  PrepareSQLDataSet(Q,
                    QStringLiteral("SELECT * FROM %1%2WHERE CODCOLIGADA = :1 AND  %3 = :2")
                        .arg(QLatin1String(tabela), hint, QLatin1String(id)),
                    {FCodColigada, IdDefault});
  Q->Open();
}
