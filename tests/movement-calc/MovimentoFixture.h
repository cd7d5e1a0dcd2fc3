#pragma once
#include "../inventory-base/ModuleSession.h"
#include "MDFORMUL.h"
#include "QXFormula.h"
#include "db/TField.h"
#include <memory>

// A session on company 1 with the movement formula engine and two test functions that
// read a column of the item (ITEMTESTE) and of the header (MOVTESTE) through the context.
class MovimentoFixture : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    Exec(QStringLiteral("DELETE FROM zPAR"));
    Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA) VALUES (1, 2, 'A')"));
    Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA) VALUES (2, 2, 'T')"));
    LimpaCachesModulo();
    RegistraFuncoesBase();
    auto leitor = [](quint32 Pedido, TPapelFormula Papel) {
      return [Pedido, Papel](TValorFormula& R, const TValorFormula* A, int) {
        FormulaMovimento()->PosicionaDataSets(Pedido);
        TDataSet* d = DadosInstancia()->DataSet(Papel);
        R = ValorNumero(d && d->Active() && !d->IsEmpty() ? d->FieldByName(TextoDoValor(A[0]))->AsFloat() : 0.0);
      };
    };
    FuncoesFormula().Add(QStringLiteral("ITEMTESTE"), QStringLiteral("Coluna do item"), tpValor, {tpString},
                         leitor(ppTITMMOV, pfTITMMOV), kfFuncao);
    FuncoesFormula().Add(QStringLiteral("MOVTESTE"), QStringLiteral("Coluna do movimento"), tpValor, {tpString},
                         leitor(ppTMOV, pfTMOV), kfFuncao);
    Extra();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
  }
  void TearDown() override
  {
    Motor.reset();
    ModuleSession::TearDown();
  }
  // More functions before the engine is made.
  virtual void Extra() {}

  void Formula(const QString& Codigo, const QString& Texto, int Coligada = 1)
  {
    Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (:1, 'T', :2, "
                        ":3, :4)"),
         {Coligada, Codigo, Codigo, Texto});
  }
  // A stored movement with Itens items: item i has QUANTIDADE i and PRECOUNITARIO 1.5.
  void Movimento(int IdMov, int Itens, int Coligada = 1, double ValorBruto = 100)
  {
    Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODFILIAL, CODLOC, NUMEROMOV, CODTMV, VALORBRUTO) "
                        "VALUES (:1, :2, 1, '01', :3, '2.2.01', :4)"),
         {Coligada, IdMov, QString::number(IdMov), ValorBruto});
    for (int i = 1; i <= Itens; ++i)
      Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                          "PRECOUNITARIO) VALUES (:1, :2, :3, :4, :5, :6, 1.5)"),
           {Coligada, IdMov, i, i, 100 + i, double(i)});
  }
  std::unique_ptr<TQXSQuery> Itens(int IdMov, int Coligada = 1)
  {
    return OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY NSEQITMMOV"),
                        {Coligada, IdMov});
  }
  std::unique_ptr<TQXSQuery> Cabecalho(int IdMov, int Coligada = 1)
  {
    return OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {Coligada, IdMov});
  }

  std::unique_ptr<tTFormula> Motor;
};
